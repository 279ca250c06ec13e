#!/usr/bin/env python3
"""The native window as a person meets it, under a private Xvfb.

end:  when the program ends, its final screen stays, the title says so, the
      farewell is printed on standard output, and a key ends the process with
      the program's exit code (apply's 0 after the typical application; the
      requester's 255 after Ctrl-Break).
keys: Alt+Enter makes the window fill the screen and back; Ctrl+F5 writes a PNG
      equal to the headless runner's shot of the same frame, and neither Enter
      nor F5 reached the program (its cursor is still in the first field);
      Ctrl+F6 twice writes a WAV that is not silent.
text: on a German layout (setxkbmap de) the keys type their own letters: "Zoe
      Muller" with its diaeresis and umlaut typed by xdotool lands in
      YOURNAME.REQ as code page 437's bytes (Z, o, 89h; M, 81h, ...), where the
      keys' US positions would have made "Yo" and "M[ller".
paste: Ctrl+V and Shift+Insert type the clipboard (its line break left out,
      the V not reaching the program) into two fields of the request.
"""
import argparse
import array
import os
import subprocess
import sys
import tempfile
import time
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tests", "dosbox"))
import harness  # noqa: E402

SCRIPTS = os.path.join(ROOT, "tests")


class Window:
    """One host program in its window, in the given folder, on its own X server."""

    def __init__(self, host, program, keys, work):
        self.xvfb = harness.Xvfb()
        self.env = dict(os.environ, DISPLAY=self.xvfb.display, SDL_AUDIODRIVER="dummy", HOME=work)
        # A window manager, as on a desktop: it grants full screen and the focus
        # that typed keys go to.
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=harness._die_with_parent)
        time.sleep(1.0)
        self.out = open(os.path.join(work, "stdout"), "wb")
        self.process = subprocess.Popen(
            [os.path.join(host, program), "--keys", keys, "--dir", work],
            cwd=work, env=self.env, stdout=self.out, stderr=subprocess.STDOUT,
            preexec_fn=harness._die_with_parent)
        self.work = work
        self.id = self.poll("the window", lambda: (self.x("xdotool", "search", "--pid", str(self.process.pid))
                                                   .split() or [None])[0])

    def x(self, *args):
        r = subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30)
        return r.stdout if r.returncode == 0 else ""

    def poll(self, what, test, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            time.sleep(0.1)
        raise harness.Failure("timed out waiting for %s" % what)

    def press_until(self, keys, what, test, tries=3):
        """Types keys until test holds: on a busy X server a typed key may land
        before the window has the focus back, so it is typed again, a few times
        at most."""
        for _ in range(tries):
            self.key(keys)
            try:
                return self.poll(what, test, seconds=15)
            except harness.Failure:
                pass
        raise harness.Failure("%s: no answer to %s" % (what, keys))

    def title(self):
        return self.x("xdotool", "getwindowname", self.id).strip()

    def fullscreen(self):
        """Whether the window manager shows the window full screen."""
        return "_NET_WM_STATE_FULLSCREEN" in self.x("xprop", "-id", self.id, "_NET_WM_STATE")

    def size(self):
        words = self.x("xdotool", "getwindowgeometry", "--shell", self.id).split()
        values = dict(w.split("=") for w in words if "=" in w)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def key(self, keys):
        """Typed on the keyboard, into the focused window."""
        self.x("xdotool", "windowactivate", "--sync", self.id, "key", keys)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.manager.kill()
        self.manager.wait()
        self.xvfb.stop()


def check_end(host, failures):
    cases = [
        ("apply", os.path.join(SCRIPTS, "apply", "scripts", "typical.keys"), 0,
         "Now upload THE_TEST.FRM 2 one of our hq's!"),
        ("requester", None, 255, "^C"),
    ]
    for program, keys, code, farewell in cases:
        with tempfile.TemporaryDirectory() as work:
            if keys is None:
                keys = os.path.join(work, "break.keys")
                with open(keys, "w") as f:
                    f.write("wait 420\nkey CtrlBreak\n")
            w = Window(host, program, keys, work)
            try:
                w.poll("the end in the title", lambda: "ended" in w.title(), seconds=120)
                time.sleep(1.0)
                if w.process.poll() is not None:
                    failures.append("%s: the window closed by itself at the end" % program)
                    continue
                if "exit code %d" % code not in w.title():
                    failures.append("%s: title %r" % (program, w.title()))
                w.key("space")
                try:
                    got = w.process.wait(20)
                except subprocess.TimeoutExpired:
                    failures.append("%s: a key did not end the process" % program)
                    continue
                if got != code:
                    failures.append("%s: exit code %d, not %d" % (program, got, code))
                w.out.flush()
                text = open(os.path.join(work, "stdout"), encoding="utf-8", errors="replace").read()
                if farewell not in text:
                    failures.append("%s: stdout lacks %r: %r" % (program, farewell, text[-400:]))
            finally:
                w.close()


def pixels(path):
    """The pixels of a PNG as ImageMagick reads them."""
    return subprocess.run(["convert", path, "rgb:-"], capture_output=True, check=True).stdout


def check_keys(host, failures):
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "form.keys")
        with open(keys, "w") as f:
            f.write("wait 100000\n")
        w = Window(host, "requester", keys, work)
        try:
            time.sleep(8)  # the melt and the fade in of the form, in real time
            before = w.size()
            w.press_until("alt+Return", "the window full screen", lambda: w.fullscreen() and w.size() != before)
            time.sleep(1)
            w.press_until("alt+Return", "the window back", lambda: not w.fullscreen())
            w.poll("the window at its size again", lambda: w.size() == before, seconds=15)
            time.sleep(1)
            shot = os.path.join(work, "requester_001.png")
            w.press_until("ctrl+F5", "the screenshot", lambda: os.path.exists(shot) and os.path.getsize(shot) > 0)
            time.sleep(0.5)
            recording = lambda: "recording" in open(os.path.join(work, "stdout"), errors="replace").read()
            w.press_until("ctrl+F6", "the recording's start", recording)
            time.sleep(3)
            sound = os.path.join(work, "requester_001.wav")
            w.press_until("ctrl+F6", "the recording", lambda: os.path.exists(sound) and os.path.getsize(sound) > 44)
        finally:
            w.close()
        # The headless runner's frame of the form, with the cursor in its first field.
        with open(keys, "w") as f:
            f.write("wait 600\nshot %s\nwait 10\n" % os.path.join(work, "headless.png"))
        subprocess.run([os.path.join(host, "requester"), "--headless", "--keys", keys,
                        "--max-frames", "700", "--dir", work], capture_output=True)
        if pixels(shot) != pixels(os.path.join(work, "headless.png")):
            failures.append("Ctrl+F5's PNG is not the headless shot of the form")
        with wave.open(sound) as wav:
            samples = array.array("h", wav.readframes(wav.getnframes()))
        loud = max((abs(s) for s in samples), default=0)
        if wav.getnframes() < 44100 or loud < 1000:
            failures.append("Ctrl+F6's WAV: %d samples, peak %d" % (wav.getnframes(), loud))


NAME = "Zo\u00EB M\u00FCller"          # what the person types
NAME_BYTES = b"Zo\x89 M\x81ller"        # as code page 437 stores it
FIELDS = 25                             # the request's fields: Enter past the last asks


def request_by_hand(host, work, fill):
    """The requester in its window on a German layout: fill(w) types into the form,
    then Enter through every field and "y" to the question; YOURNAME.REQ's lines."""
    keys = os.path.join(work, "form.keys")
    with open(keys, "w") as f:
        f.write("wait 100000\n")
    w = Window(host, "requester", keys, work)
    try:
        w.x("setxkbmap", "de")
        time.sleep(8)  # the melt and the fade in of the form, in real time
        fill(w)
        for _ in range(FIELDS):
            w.key("Return")
            time.sleep(0.15)
        time.sleep(1.5)  # the panel slides in
        w.key("y")
        w.poll("the end in the title", lambda: "ended" in w.title(), seconds=60)
    finally:
        w.close()
    path = os.path.join(work, "YOURNAME.REQ")
    if not os.path.exists(path):
        raise harness.Failure("no YOURNAME.REQ written; the folder holds %s" % os.listdir(work))
    with open(path, "rb") as f:
        return f.read().split(b"\r\n")


def check_text(host, failures):
    def fill(w):
        w.x("xdotool", "windowactivate", "--sync", w.id, "type", "--delay", "120", NAME)
        time.sleep(1)

    with tempfile.TemporaryDirectory() as work:
        lines = request_by_hand(host, work, fill)
    if not any(line.endswith(b" " + NAME_BYTES) or line.endswith(b":" + NAME_BYTES) for line in lines):
        failures.append("no line ends with %r: %r" % (NAME_BYTES, [l for l in lines if b"Zo" in l or b"Yo" in l]))


def check_paste(host, failures):
    def clipboard(w, text):
        # xclip owns the clipboard on the window's X server until the next owner.
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=w.env, stdin=subprocess.PIPE)
        p.communicate(text.encode("utf-8"))
        time.sleep(0.3)

    def fill(w):
        clipboard(w, NAME + "\n")
        w.key("ctrl+v")
        time.sleep(1.5)
        w.key("Return")
        time.sleep(0.3)
        clipboard(w, "the frozen tundra\r\n")
        w.key("shift+Insert")
        time.sleep(1.5)
        w.key("Return")
        time.sleep(0.3)

    with tempfile.TemporaryDirectory() as work:
        lines = request_by_hand(host, work, fill)
    at = [i for i, line in enumerate(lines) if line.endswith(NAME_BYTES)]
    if not at:
        failures.append("the pasted %r is in no line: %r" % (NAME_BYTES, lines[:12]))
    elif not lines[at[0] + 1].endswith(b"the frozen tundra"):
        failures.append("the second paste is not in the next field: %r" % lines[at[0]:at[0] + 3])
    if any(b"\x16" in line for line in lines):
        failures.append("Ctrl+V reached the program (byte 16h in the file)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=("end", "keys", "text", "paste"))
    parser.add_argument("--host", required=True)
    parser.add_argument("--out")
    args = parser.parse_args()
    args.host = os.path.abspath(args.host)
    failures = []
    try:
        {"end": check_end, "keys": check_keys, "text": check_text, "paste": check_paste}[args.case](args.host, failures)
    except harness.Failure as e:
        failures.append(str(e))
    return harness.report(failures)


if __name__ == "__main__":
    sys.exit(main())
