"""The browser pages against the headless runner, in a real Chromium.

usage: test_pages.py CASE --web-dir DIR --host PROGRAM [--keys FILE] [--page NAME]
  files    the key script in the page (PAGE?keys=FILE) writes the same files, byte
           for byte, and ends with the same exit code as the headless runner
  title    a screenshot of the page on apply's title, scaled back, is the headless
           runner's frame; a key script's shot and screen in the page are the runner's
  missing  a key script the page cannot fetch ends the run with the runner's usage code
  budget   the site is the pages' files and nothing else, at most 1 MiB together
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

EXIT_TIMEOUT = 124   # the runner's --max-frames code
EXIT_USAGE = 2       # the runner's code for a key script it cannot read
# The title with its level bars moving: Esc held cuts the intro short, then the
# title fades in (64 frames); the captures come a frame before the page stops.
TITLE_FRAME = 450
TITLE_SCRIPT = "hold Esc 200\nwait %d\nshot title.png\nscreen title.bin\n" % (TITLE_FRAME - 201)
WINDOW = (1280, 1024)
SITE_FILES = {"index.html", "page.js", "keys.js", "screen.js", "page.css", "apply.html", "apply.js", "apply.wasm",
              "requester.html", "requester.js", "requester.wasm"}
BUDGET = 1 << 20


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run_host(host, script, max_frames=None):
    """The headless runner on the script in a fresh dir: (exit code, {name: bytes})."""
    work = tempfile.mkdtemp(prefix="web-host-")
    dos_dir = os.path.join(work, "dos")
    os.mkdir(dos_dir)
    args = [os.path.abspath(host), "--headless", "--keys", os.path.abspath(script), "--dir", dos_dir]
    if max_frames is not None:
        args += ["--max-frames", str(max_frames)]
    code = subprocess.run(args, cwd=work, timeout=300).returncode
    files = {}
    for name in os.listdir(dos_dir):
        with open(os.path.join(dos_dir, name), "rb") as f:
            files[name] = f.read()
    return code, files, work


def check_files(args):
    code, expected, _ = run_host(args.host, args.keys)
    if not expected:
        fail("the headless runner wrote no file: the script shows nothing")
    with browser.Site(args.web_dir) as site:
        site.add("case.keys", args.keys)
        got = browser.run_script(site, args.page, "case.keys")
    if got.exit_code != code:
        fail("exit code %r in the page, %d from the runner" % (got.exit_code, code))
    if sorted(got.files) != sorted(expected):
        fail("files %s in the page, %s from the runner" % (sorted(got.files), sorted(expected)))
    for name, data in expected.items():
        if got.files[name] != data:
            fail("%s differs: %d bytes in the page, %d from the runner" % (name, len(got.files[name]), len(data)))
    print("ok: %s, exit code %d" % (", ".join("%s (%d bytes)" % (n, len(d)) for n, d in sorted(expected.items())),
                                     code))


def read_rgb(path):
    """(width, height, RGB bytes) of a picture, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, rgb


def picture_box(width, height, rgb):
    """Where the page puts the picture: the largest 4:3 box that fits the stage (the
    window above the bar, whose top border is a line of #222), centred, in whole pixels."""
    border = bytes([0x22]) * (width * 3)
    rows = [y for y in range(height) if rgb[y * width * 3:(y + 1) * width * 3] == border]
    if not rows:
        fail("no bar under the picture in the screenshot")
    stage_w, stage_h = width, rows[0]
    box_w = int(min(stage_w, stage_h * 4 / 3))
    box_h = int(box_w * 3 / 4)
    return (stage_w - box_w) // 2, (stage_h - box_h) // 2, box_w, box_h, stage_h


def check_title(args):
    work = tempfile.mkdtemp(prefix="web-title-")
    script = os.path.join(work, "title.keys")
    with open(script, "w") as f:
        f.write(TITLE_SCRIPT)
    host_script = os.path.join(work, "host.keys")
    with open(host_script, "w") as f:
        f.write(TITLE_SCRIPT + "wait 1\nshot final.png\n")
    code, _, host_dir = run_host(args.host, host_script, TITLE_FRAME + 1)
    if code != EXIT_TIMEOUT:
        fail("the runner ended with %d before the title's frame" % code)
    shot = os.path.join(work, "page.png")
    with browser.Site(args.web_dir) as site:
        site.add("title.keys", script)
        got = browser.Result(browser.load(site.url("apply.html?keys=title.keys&max-frames=%d" % TITLE_FRAME),
                                          screenshot=shot, window=WINDOW))
    if got.exit_code != EXIT_TIMEOUT:
        fail("exit code %r in the page, not %d at its frame limit" % (got.exit_code, EXIT_TIMEOUT))

    # The captures: the text memory byte for byte, the shot pixel for pixel.
    with open(os.path.join(host_dir, "title.bin"), "rb") as f:
        if got.captures.get("title.bin") != f.read():
            fail("the page's screen capture title.bin differs from the runner's")
    if "title.png" not in got.captures:
        fail("the page made no title.png")
    page_png = os.path.join(work, "capture.png")
    with open(page_png, "wb") as f:
        f.write(got.captures["title.png"])
    if read_rgb(page_png) != read_rgb(os.path.join(host_dir, "title.png")):
        fail("the page's shot title.png differs from the runner's")

    # The screenshot: each pixel of the runner's frame is read back at its centre
    # in the scaled picture. The page scales without a filter (nearest pixel), so
    # each centre holds exactly its pixel; a smoothing filter would blend colours
    # at every edge and fail here, as would a picture out of place or out of 4:3.
    fw, fh, frame = read_rgb(os.path.join(host_dir, "final.png"))
    sw, sh, screen = read_rgb(shot)
    left, top, bw, bh, stage_h = picture_box(sw, sh, screen)
    differ = 0
    for y in range(fh):
        sy = top + int((y + 0.5) * bh / fh)
        for x in range(fw):
            sx = left + int((x + 0.5) * bw / fw)
            at = (sy * sw + sx) * 3
            if screen[at:at + 3] != frame[(y * fw + x) * 3:(y * fw + x) * 3 + 3]:
                differ += 1
    if differ:
        fail("%d of %d pixels differ from the runner's frame %d" % (differ, fw * fh, TITLE_FRAME))
    # Black around the picture.
    for y in range(stage_h):
        row = screen[y * sw * 3:(y + 1) * sw * 3]
        if top <= y < top + bh:
            outside = row[:left * 3] + row[(left + bw) * 3:]
        else:
            outside = row
        if outside.strip(b"\0"):
            fail("the stage is not black around the picture (row %d)" % y)
    print("ok: the %dx%d frame at %dx%d+%d+%d in a %dx%d window, every pixel the runner's"
          % (fw, fh, bw, bh, left, top, sw, sh))


def check_missing(args):
    with browser.Site(args.web_dir) as site:
        got = browser.run_script(site, args.page, "no-such.keys")
    if got.exit_code != EXIT_USAGE or got.files:
        fail("exit code %r and files %s for a script that is not there" % (got.exit_code, sorted(got.files)))
    print("ok: exit code %d" % EXIT_USAGE)


def check_budget(args):
    names = set(os.listdir(args.web_dir))
    if names != SITE_FILES:
        fail("the site holds more %s, lacks %s" % (sorted(names - SITE_FILES), sorted(SITE_FILES - names)))
    total = sum(os.path.getsize(os.path.join(args.web_dir, n)) for n in names)
    if total > BUDGET:
        fail("the pages' files take %d bytes, over the budget of %d" % (total, BUDGET))
    print("ok: %d files, %d bytes (%.0f %% of 1 MiB)" % (len(names), total, 100.0 * total / BUDGET))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["files", "title", "missing", "budget"])
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--host")
    parser.add_argument("--keys")
    parser.add_argument("--page", default="apply.html")
    args = parser.parse_args()
    if not browser.find_chromium():
        fail("no chromium on PATH (tools/install-deps.sh installs it)")
    if not os.path.isfile(os.path.join(args.web_dir, args.page)):
        fail("%s is not built (make web)" % os.path.join(args.web_dir, args.page))
    {"files": check_files, "title": check_title, "missing": check_missing, "budget": check_budget}[args.case](args)


if __name__ == "__main__":
    main()
