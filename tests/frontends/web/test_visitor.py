"""The pages as every visitor uses them, in a real Chromium driven through the
DevTools protocol (devtools.py), against the headless runner.

usage: test_visitor.py CASE --web-dir DIR --host PROGRAM [--keys FILE]
  phone    a 390x844 phone with touch: the whole application tapped on the
           on-screen keys, its text put in by the system keyboard (the input
           element), one answer composed as a word, a euro left out and said so;
           the file downloaded by a tap is the runner's, byte for byte
  layout   a German keyboard types its own letters by value (Z on the key of US
           Y, o-umlaut on the key of US ;, o-circumflex by its dead key ^ and o):
           the .FRM holds bytes 94h and 93h, is the runner's, and is offered and
           downloaded as ZoRK_THE.FRM with its o-umlaut
  paste    the same application with its answers pasted (Ctrl+V and Shift+Insert,
           line breaks and all): the same file as typing them
  bytes    a key script with byte 94h (PAGE?keys=): the file the runner writes,
           shown as ZoRK_THE.FRM (o-umlaut), its content the DOS bytes
  again    run again starts with no file offered
  break    the first click on Ctrl-Break of a fresh requester ends it with 255,
           the button where it was when the sound came on
  leave    leaving with answers not yet written asks first, and the page stays if told;
           the Ctrl-Break button keeps its place when the sound note goes
  saved    once the program has written its file, leaving (a reload) asks nothing
  layouts  a phone upright (360x640, 390x844) and on its side (844x390): the
           picture at full width with the keys under it, or at full height with
           the keys beside it, every key on the screen; on a form the picture is
           twice as large around the cursor, which stays in view, and whole on
           the title; a desktop shows no keys bar
  preview  chromium --headless --screenshot --virtual-time-budget of apply.html
           shows the intro at rest (it waits for a key), as the runner's frame shows it
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "dosbox"))
import browser  # noqa: E402
import devtools  # noqa: E402
import harness  # noqa: E402
from test_pages import fail, picture_box, read_rgb, run_host  # noqa: E402

FRAME = 1 / 70.086
STRETCH = 2.0        # a loaded machine may run the page's frames late
KEY_FRAMES = 3       # a key is held this long, and as long again before the next
ZOERK = os.path.join(HERE, "scripts", "zoerk.keys")
ZOERK_NAME = "Z\u00F6RK_THE.FRM"   # Z, byte 94h, RK_THE.FRM as DOS draws it
EXIT_BREAK = 255

# Key names of the scripts -> KeyboardEvent (key, code, windowsVirtualKeyCode).
NAMED = {"Enter": ("Enter", "Enter", 13), "Esc": ("Escape", "Escape", 27), "Up": ("ArrowUp", "ArrowUp", 38),
         "Down": ("ArrowDown", "ArrowDown", 40), "Left": ("ArrowLeft", "ArrowLeft", 37),
         "Right": ("ArrowRight", "ArrowRight", 39), "Tab": ("Tab", "Tab", 9),
         "Backspace": ("Backspace", "Backspace", 8), "Del": ("Delete", "Delete", 46)}
# A German keyboard: the US position of the key that types a character there.
GERMAN = dict({c: "Key" + c.upper() for c in "abcdefghijklmnopqrstuvwx"},
              z="KeyY", y="KeyZ", **{"\u00F6": "Semicolon", "\u00FC": "BracketLeft", "\u00E4": "Quote",
                                     " ": "Space", "-": "Slash"},
              **{str(d): "Digit%d" % d for d in range(10)})
# Characters a German keyboard types with a dead key first: ^ (on the key of US `),
# then the letter.
GERMAN_DEAD = {"\u00F4": ("Backquote", "KeyO")}
SHIFT = 8  # the protocol's modifier bit


def unicode_of(script_text):
    """A key script's text (its bytes as read, latin-1) as the characters DOS shows."""
    return script_text.encode("latin-1").decode("cp437")


def script_steps(path):
    with open(path, "rb") as f:
        return harness.parse_script(f.read().decode("latin-1"), skip_screen=True)


def frames(n, stretch=STRETCH):
    """A wait of the script's, stretched; a key's hold is not (held too long, a
    key acts again on the next screen)."""
    time.sleep(n * FRAME * stretch)


class Visitor:
    """One Chromium on a page, with the hands a kind of visitor has."""

    def __init__(self, site, page, width, height, phone=False, downloads=None):
        self.b = devtools.Browser(width, height, mobile=phone, touch=phone, downloads=downloads)
        self.b.open(site.url(page))
        self.b.wait_for("!!document.getElementById('status') && document.title.indexOf('ended') < 0")
        frames(30)  # the first frames are on the screen

    def ended(self):
        return self.b.eval("document.title.slice(-7) === '(ended)'")

    def wait_end(self):
        self.b.wait_for("document.title.slice(-7) === '(ended)'", timeout=120, what="the program's end")
        return self.b.eval("document.getElementById('status').textContent")

    def offered(self):
        return self.b.eval("Array.from(document.querySelectorAll('#files a')).map(function (a) {"
                           "return [a.download, a.textContent]; })")

    # ---- a desktop keyboard, with a layout --------------------------------------
    def key(self, name, hold=KEY_FRAMES):
        key, code, vk = NAMED[name]
        self.b.key("rawKeyDown", key, code, key_code=vk)
        frames(hold, 1)
        self.b.key("keyUp", key, code, key_code=vk)
        frames(KEY_FRAMES, 1)

    def type_keys(self, text, layout):
        for ch in text:
            if layout is GERMAN and ch in GERMAN_DEAD:
                dead, code = GERMAN_DEAD[ch]
                self.b.key("rawKeyDown", "Dead", dead, key_code=220)
                self.b.key("keyUp", "Dead", dead, key_code=220)
                frames(KEY_FRAMES, 1)
                self.b.key("keyDown", ch, code, text=ch)
                frames(KEY_FRAMES, 1)
                self.b.key("keyUp", "o", code)
                frames(KEY_FRAMES, 1)
                continue
            base = ch.lower() if ch.isalpha() else ch
            code = layout[base]
            shifted = ch != base
            if shifted:
                self.b.key("rawKeyDown", "Shift", "ShiftLeft", modifiers=SHIFT, key_code=16)
            self.b.key("keyDown", ch, code, text=ch, modifiers=SHIFT if shifted else 0)
            frames(KEY_FRAMES, 1)
            self.b.key("keyUp", ch, code, modifiers=SHIFT if shifted else 0)
            if shifted:
                self.b.key("keyUp", "Shift", "ShiftLeft", key_code=16)
            frames(KEY_FRAMES, 1)

    # ---- a phone: the on-screen keys and the system keyboard ---------------------
    def tap_key(self, name, hold=KEY_FRAMES):
        code = NAMED[name][1]
        x, y = self.b.centre('#keys button[data-code="%s"]' % code)
        self.b.touch("touchStart", x, y)
        frames(hold, 1)
        self.b.touch("touchEnd", x, y)
        frames(KEY_FRAMES, 1)

    def system_keyboard(self, text):
        self.b.insert_text(text)
        frames(len(text) + KEY_FRAMES)

    def close(self):
        self.b.close()


def play(visitor, steps, type_text, press, hold):
    for op, arg, count in steps:
        if op == "wait":
            frames(count)
        elif op == "type":
            type_text(arg)
        elif op == "key":
            for _ in range(count):
                press(arg)
        elif op == "hold":
            hold(arg, count)


def runner_file(host, script):
    code, files, _ = run_host(host, script)
    if code != 0 or len(files) != 1:
        fail("the runner ended with %d and wrote %s: the script shows nothing" % (code, sorted(files)))
    (name, data), = files.items()
    return name, data


def dos_name(host_name):
    """A name as the runner's disk holds it (bytes) as DOS draws it."""
    return os.fsencode(host_name).decode("cp437")


def download(visitor, downloads, name, tap):
    """The offered file, fetched as a visitor does, from the folder Chromium saves to."""
    selector = '#files a[download="%s"]' % name
    if not visitor.b.eval("!!document.querySelector(%r)" % selector):
        fail("no download named %s offered; the page offers %s" % (name, visitor.offered()))
    if tap:
        visitor.b.tap(selector)
    else:
        visitor.b.click(selector)
    saved = os.path.join(downloads, name)
    deadline = time.monotonic() + 60
    while not os.path.isfile(saved):
        if time.monotonic() > deadline:
            fail("%s never arrived in the downloads (%s)" % (name, os.listdir(downloads)))
        time.sleep(0.1)
    time.sleep(0.5)
    with open(saved, "rb") as f:
        return f.read()


def application(args, make_visitor, steps_of, expected_name=None):
    name, data = runner_file(args.host, args.keys)
    shown = dos_name(name)
    if expected_name and shown != expected_name:
        fail("the runner wrote %r, not %s" % (shown, expected_name))
    downloads = tempfile.mkdtemp(prefix="web-downloads-")
    try:
        with browser.Site(args.web_dir) as site:
            visitor, tap = make_visitor(site, downloads)
            try:
                steps_of(visitor)
                status = visitor.wait_end()
                if "exit code 0" not in status:
                    fail("the page says %r" % status)
                got = download(visitor, downloads, shown, tap)
            finally:
                visitor.close()
    finally:
        shutil.rmtree(downloads, ignore_errors=True)
    if got != data:
        fail("the downloaded %s (%d bytes) differs from the runner's (%d bytes)" % (shown, len(got), len(data)))
    return shown, data


def check_phone(args):
    steps = script_steps(args.keys)

    def make(site, downloads):
        return Visitor(site, "apply.html", 390, 844, phone=True, downloads=downloads), True

    def steps_of(v):
        if v.b.eval("document.getElementById('keys').hidden"):
            fail("no on-screen keys on a touch screen")
        v.b.tap("#picture")  # the tap that raises the system keyboard
        if v.b.eval("document.activeElement.id") != "typing":
            fail("a tap on the picture left the focus on %r" % v.b.eval("document.activeElement.id"))
        typed = [0]

        def system_keyboard(text):
            # The first answer with a euro in it, which DOS has not: left out, and said so.
            if not typed[0]:
                text = text[:2] + "\u20ac" + text[2:]
            typed[0] += 1
            if typed[0] == 2:
                # As a phone's keyboard composes a word: shown in the element while
                # it grows, typed once when it is committed.
                for end in range(1, len(text)):
                    v.b.send("Input.imeSetComposition", text=text[:end], selectionStart=end, selectionEnd=end)
            v.system_keyboard(text)
            if typed[0] == 1 and "\u20ac" not in (v.b.eval("document.getElementById('typing-note').textContent") or ""):
                fail("the page did not say the euro was not typed")

        play(v, steps, system_keyboard, v.tap_key, lambda name, n: v.tap_key(name, hold=n))
        if v.b.eval("document.activeElement.id") != "typing":
            fail("the on-screen keys took the focus from the input element (the system keyboard went down)")

    shown, data = application(args, make, steps_of)
    print("ok: tapped and typed on a 390x844 phone, downloaded %s (%d bytes) as the runner writes it"
          % (shown, len(data)))


def check_layout(args):
    args.keys = ZOERK
    steps = script_steps(args.keys)

    def make(site, downloads):
        return Visitor(site, "apply.html", 1024, 768, downloads=downloads), False

    def steps_of(v):
        play(v, steps, lambda text: v.type_keys(unicode_of(text), GERMAN), v.key,
             lambda name, n: v.key(name, hold=n))

    shown, data = application(args, make, steps_of, ZOERK_NAME)
    print("ok: typed on a German layout: %s (%d bytes, byte 94h in its alias) as the runner writes it"
          % (shown, len(data)))


def check_paste(args):
    args.keys = ZOERK
    steps = script_steps(args.keys)

    def make(site, downloads):
        v = Visitor(site, "apply.html", 1024, 768, downloads=downloads)
        v.b.send("Browser.grantPermissions", permissions=["clipboardReadWrite", "clipboardSanitizedWrite"],
                 session=False)
        return v, False

    pastes = [0]

    def paste(v, text):
        # The clipboard as another program leaves it: with a line break at the end.
        text = unicode_of(text) + "\r\n"
        v.b.eval("navigator.clipboard.writeText(%r)" % text)
        if pastes[0] % 2 == 0:
            v.b.key("rawKeyDown", "Control", "ControlLeft", modifiers=2, key_code=17)
            v.b.key("rawKeyDown", "v", "KeyV", modifiers=2, key_code=86, commands=["paste"])
            v.b.key("keyUp", "v", "KeyV", modifiers=2, key_code=86)
            v.b.key("keyUp", "Control", "ControlLeft", key_code=17)
        else:
            v.b.key("rawKeyDown", "Shift", "ShiftLeft", modifiers=SHIFT, key_code=16)
            v.b.key("rawKeyDown", "Insert", "Insert", modifiers=SHIFT, key_code=45, commands=["paste"])
            v.b.key("keyUp", "Insert", "Insert", modifiers=SHIFT, key_code=45)
            v.b.key("keyUp", "Shift", "ShiftLeft", key_code=16)
        pastes[0] += 1
        frames(len(text) * 3 + KEY_FRAMES)

    def steps_of(v):
        play(v, steps, lambda text: paste(v, text), v.key, lambda name, n: v.key(name, hold=n))

    shown, data = application(args, make, steps_of, ZOERK_NAME)
    print("ok: %d answers pasted (Ctrl+V and Shift+Insert, line breaks left out): %s (%d bytes) as typed"
          % (pastes[0], shown, len(data)))


def check_bytes(args):
    code, files, _ = run_host(args.host, ZOERK)
    (name, data), = files.items()
    if dos_name(name) != ZOERK_NAME or b"\x94" not in data:
        fail("the runner wrote %r: the script shows nothing" % name)
    with browser.Site(args.web_dir) as site:
        site.add("zoerk.keys", ZOERK)
        got = browser.run_script(site, "apply.html", "zoerk.keys")
    if got.exit_code != code:
        fail("exit code %r in the page, %d from the runner" % (got.exit_code, code))
    if sorted(got.files) != [ZOERK_NAME]:
        fail("the page offers %s, not %s" % (sorted(got.files), ZOERK_NAME))
    if got.files[ZOERK_NAME] != data:
        fail("the page's %s differs from the runner's" % ZOERK_NAME)
    links = [line for line in got.dom.split("\n") if 'download="' in line]
    if not any('download="%s"' % ZOERK_NAME in line and ZOERK_NAME + " (" in line for line in links):
        fail("no link shows and downloads %s: %s" % (ZOERK_NAME, links))
    print("ok: %s (%d bytes) from a script with byte 94h, shown and offered by that name" % (ZOERK_NAME, len(data)))


def check_again(args):
    name, _ = runner_file(args.host, args.keys)
    steps = script_steps(args.keys)
    with browser.Site(args.web_dir) as site:
        v = Visitor(site, "apply.html", 1024, 768)
        try:
            play(v, steps, lambda text: v.type_keys(text, GERMAN), v.key, lambda n, c: v.key(n, hold=c))
            v.wait_end()
            if [d for d, _ in v.offered()] != [dos_name(name)]:
                fail("after the run the page offers %s, not %s" % (v.offered(), name))
            v.b.click("#run-again")
            frames(70)
            if v.offered() or not v.b.eval("document.getElementById('files-line').hidden"):
                fail("run again still offers %s" % v.offered())
            # A run that writes nothing offers nothing.
            frames(400)
            v.key("Esc", hold=200)
            frames(300)
            v.key("Esc")
            frames(300)
            v.wait_end()
            if v.offered():
                fail("a run that wrote nothing offers %s" % v.offered())
        finally:
            v.close()
    print("ok: run again offers none of the earlier run's files")


def check_break(args):
    with browser.Site(args.web_dir) as site:
        v = Visitor(site, "requester.html", 1024, 768)
        try:
            frames(400)  # the form reads keys (the console takes the break at a key read)
            v.b.click("#ctrl-break")  # the first gesture of the visit: it starts the sound too
            status = v.wait_end()
            sound = [line for line in v.b.console if line.startswith("sound running")]
        finally:
            v.close()
    if "exit code %d" % EXIT_BREAK not in status:
        fail("the first click on Ctrl-Break: %r" % status)
    if not sound:
        fail("the click did not start the sound")
    print("ok: the first click ended the requester (%s); %s" % (status, sound[0]))


def check_leave(args):
    with browser.Site(args.web_dir) as site:
        v = Visitor(site, "requester.html", 1024, 768)
        try:
            note = "JSON.stringify(document.getElementById('ctrl-break').getBoundingClientRect())"
            before = v.b.eval(note)
            frames(400)
            v.type_keys("dr frost", GERMAN)
            v.b.wait_for("document.getElementById('sound-note').style.visibility === 'hidden'", timeout=30,
                         what="the sound note to go when the sound runs")
            if v.b.eval(note) != before:
                fail("the Ctrl-Break button moved when the sound note went: %s, then %s" % (before, v.b.eval(note)))
            v.b.send("Page.reload")
            asked = v.b.wait_event("Page.javascriptDialogOpening", timeout=20)
            if asked.get("type") != "beforeunload":
                fail("leaving asked %r" % asked)
            v.b.send("Page.handleJavaScriptDialog", accept=False)  # stay
            frames(10)
            if v.ended() or v.b.eval("document.getElementById('picture') === null"):
                fail("the page went though the visitor chose to stay")
        finally:
            v.close()
    print("ok: leaving with typed answers asks first (beforeunload); the button stays where it was")


def check_saved(args):
    steps = script_steps(args.keys)
    # The typical application up to the Esc on the role menu that writes the file,
    # and its wait: the program runs on, on the title.
    escs = [i for i, (op, arg, _) in enumerate(steps) if op == "key" and arg == "Esc"]
    writes = escs[-2]  # the last Esc is the title's, which ends the program
    with browser.Site(args.web_dir) as site:
        v = Visitor(site, "apply.html", 1024, 768)
        try:
            play(v, steps[:writes + 2], lambda text: v.type_keys(text, GERMAN), v.key,
                 lambda n, c: v.key(n, hold=c))
            v.b.wait_for("document.querySelectorAll('#files a').length === 1", timeout=30, what="the file offered")
            if v.ended():
                fail("the program ended before the reload")
            v.b.send("Page.reload")
            try:
                asked = v.b.wait_event("Page.javascriptDialogOpening", timeout=5)
                fail("leaving with every answer written asked: %r" % asked)
            except devtools.DevToolsError:
                pass
            v.b.wait_for("!!document.getElementById('files') && document.querySelectorAll('#files a').length === 0"
                         " && document.title.indexOf('ended') < 0", timeout=30, what="the page loaded afresh")
        finally:
            v.close()
    print("ok: with the file written, the page was left without a question")


def rect(v, selector):
    return v.b.eval("(function(){var r=document.querySelector(%r).getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];})()" % selector)


def check_layouts(args):
    """Where the picture and the keys go, for each screen, at the title and on a form."""
    screens = [(360, 640, "portrait"), (390, 844, "portrait"), (844, 390, "side")]
    with browser.Site(args.web_dir) as site:
        for width, height, layout in screens:
            v = Visitor(site, "apply.html", width, height, phone=True)
            try:
                what = "%dx%d" % (width, height)
                v.tap_key("Esc", hold=200)
                frames(200)
                left, top, w, h = rect(v, "#picture")
                if layout == "portrait" and (round(w) != width or left != 0):
                    fail("%s: the title's picture is %dx%d at %d, not the full width" % (what, w, h, left))
                if layout == "side" and round(h) != height:
                    fail("%s: the title's picture is %dx%d, not the full height" % (what, w, h))
                keys = v.b.eval("Array.from(document.querySelectorAll('#keys button[data-code]')).map(function (b) {"
                                "var r = b.getBoundingClientRect(); return [b.dataset.code, r.left, r.top, r.right,"
                                " r.bottom];})")
                stage = rect(v, "#stage")
                for code, kl, kt, kr, kb in keys:
                    if kl < 0 or kt < 0 or kr > width or kb > height:
                        fail("%s: the key %s is off the screen" % (what, code))
                    if layout == "portrait" and kt < stage[1] + stage[3]:
                        fail("%s: the key %s is not under the picture" % (what, code))
                    if layout == "side" and kl < stage[0] + stage[2]:
                        fail("%s: the key %s is not beside the picture" % (what, code))
                # The Artist form: the cursor's part twice as large, the cursor in view.
                v.tap_key("Right")
                v.tap_key("Enter")
                frames(200)
                v.tap_key("Enter")
                frames(200)
                zoomed = rect(v, "#picture")
                if round(zoomed[2]) != round(2 * w):
                    fail("%s: the form's picture is %d wide, not twice the title's %d" % (what, zoomed[2], w))
                at = int(v.b.eval("document.getElementById('picture').dataset.cursor"))
                column, row = at % 80, at // 80
                cx = zoomed[0] + (column + 0.5) * zoomed[2] / 80
                cy = zoomed[1] + (row + 0.5) * zoomed[3] / 25
                if not (stage[0] <= cx <= stage[0] + stage[2] and stage[1] <= cy <= stage[1] + stage[3]):
                    fail("%s: the cursor (column %d, row %d) is out of view" % (what, column + 1, row + 1))
            finally:
                v.close()
    # A desktop has a keyboard: no keys bar until asked for.
    with browser.Site(args.web_dir) as site:
        v = Visitor(site, "apply.html", 1280, 1024)
        try:
            if not v.b.eval("document.getElementById('keys').hidden"):
                fail("a desktop shows the keys bar")
        finally:
            v.close()
    print("ok: %s, the keys on the screen, a form's cursor in view at twice the size"
          % ", ".join("%dx%d %s" % s for s in screens))


def check_preview(args):
    """A site owner's preview picture: no keys, the page on its own in headless
    Chromium's virtual time, paced by timers where no display frame comes."""
    work = tempfile.mkdtemp(prefix="web-preview-")
    try:
        # The runner's picture long after the start: the intro at rest, waiting for a key.
        script = os.path.join(work, "title.keys")
        with open(script, "w") as f:
            f.write("wait 1999\nshot title.png\n")
        _, _, host_dir = run_host(args.host, script, 2001)
        shot = os.path.join(work, "preview.png")
        with browser.Site(args.web_dir) as site:
            profile = tempfile.mkdtemp(prefix="web-profile-")
            try:
                subprocess.run(browser.chromium_args(profile) + [
                    "--window-size=1280,1024", "--force-device-scale-factor=1", "--hide-scrollbars",
                    "--virtual-time-budget=60000", "--screenshot=" + shot, site.url("apply.html")],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, cwd=profile, check=True)
            finally:
                shutil.rmtree(profile, ignore_errors=True)
        fw, fh, frame = read_rgb(os.path.join(host_dir, "title.png"))
        sw, sh, screen = read_rgb(shot)
        left, top, bw, bh, _ = picture_box(sw, sh, screen)
        # Every pixel of the title that is not black, read back at its centre in
        # the scaled picture (most of a screen is black: black proves nothing).
        same = total = 0
        for y in range(fh):
            sy = top + int((y + 0.5) * bh / fh)
            for x in range(fw):
                pixel = frame[(y * fw + x) * 3:(y * fw + x) * 3 + 3]
                if pixel == b"\0\0\0":
                    continue
                sx = left + int((x + 0.5) * bw / fw)
                at = (sy * sw + sx) * 3
                total += 1
                same += screen[at:at + 3] == pixel
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if same < total * 0.99:
        fail("the preview shows %.0f %% of the title's pixels" % (100.0 * same / total))
    print("ok: the preview picture shows the intro at rest, %.1f %% of its pixels as the runner's" % (100.0 * same / total))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["phone", "layout", "paste", "bytes", "again", "break", "leave", "saved",
                                         "layouts", "preview"])
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--host")
    parser.add_argument("--keys")
    args = parser.parse_args()
    if not browser.find_chromium():
        fail("no chromium on PATH (tools/install-deps.sh installs it)")
    globals()["check_" + args.case](args)


if __name__ == "__main__":
    main()
