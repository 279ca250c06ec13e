#!/usr/bin/env python3
"""The native window on a Linux desktop, and where there is none.

nodisplay:  no DISPLAY and no SDL_VIDEODRIVER (a login over SSH), or a display
            that is not there: a message naming --terminal and --headless and
            exit status 1 within 5 s, for both programs.
signals:    SIGINT and SIGTERM while the program runs, SIGHUP while its final
            screen stands: the window goes with 128 + the signal's number.
fullscreen: Alt+Enter to full screen and back, with a window manager and on a
            bare X server: each time the window covers the screen or is back at
            its size, and the picture fits it (the headless runner's frame,
            scaled to the window's 4:3 middle), never cropped; --fullscreen
            starts so, and Alt+Enter then gives the window its own size.
folder:     the desktop entry's Exec line, HOME in a temporary folder: the
            application lands in the group's folder (SOLVERNAXiS) in
            $XDG_DOCUMENTS_DIR (from user-dirs.dirs; the folder made), else in
            the home folder; at the end the title and a line under the picture
            name its full path, the title a Ctrl+F5's too; started as a
            command, the program writes in the current directory.
outputs:    --screen into a folder that is not there, and Ctrl+F5 once the
            current directory is gone: each named with its reason on stderr,
            exit status 1 after the end, the .FRM written all the same.
"""
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))
import checks  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tests", "dosbox"))
import harness  # noqa: E402

TYPICAL = os.path.join(ROOT, "tests", "apply", "scripts", "typical.keys")
NO_DISPLAY = "no display: use --terminal in a terminal, --headless for scripts"
GROUP = None  # the group file (main)


def without_display(env):
    return {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


class Screen:
    """A private X server, with or without a window manager."""

    def __init__(self, manager=True, home=None):
        self.xvfb = harness.Xvfb()
        self.env = dict(without_display(os.environ), DISPLAY=self.xvfb.display, SDL_AUDIODRIVER="dummy")
        if home:
            self.env["HOME"] = home
        self.manager = None
        if manager:
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL, preexec_fn=harness._die_with_parent)
            time.sleep(1.0)

    def x(self, *args):
        r = subprocess.run(args, env=self.env, capture_output=True, timeout=30)
        return r.stdout if r.returncode == 0 else b""

    def size(self):
        words = self.x("xdpyinfo").decode().split()
        at = words.index("dimensions:")
        w, h = words[at + 1].split("x")
        return int(w), int(h)

    def stop(self):
        if self.manager:
            self.manager.kill()
            self.manager.wait()
        self.xvfb.stop()


class Window:
    """One host program in its window on a Screen."""

    def __init__(self, screen, args, cwd, env=None):
        self.screen = screen
        self.log = open(os.path.join(tempfile.gettempdir(), "desktop-%d.log" % os.getpid()), "w+b")
        self.process = subprocess.Popen(args, cwd=cwd, env=env or screen.env, stdout=subprocess.DEVNULL,
                                        stderr=self.log, preexec_fn=harness._die_with_parent)
        self.id = self.poll("the window", lambda: (screen.x("xdotool", "search", "--pid", str(self.process.pid))
                                                   .split() or [None])[0])

    def poll(self, what, test, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            if self.process.poll() is not None:
                raise harness.Failure("%s: the program ended (%d): %s" % (what, self.process.returncode,
                                                                           self.stderr()))
            time.sleep(0.1)
        raise harness.Failure("timed out waiting for %s" % what)

    def stderr(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def title(self):
        return self.screen.x("xdotool", "getwindowname", self.id).decode(errors="replace").strip()

    def geometry(self):
        words = self.screen.x("xdotool", "getwindowgeometry", "--shell", self.id).decode().split()
        v = dict(w.split("=") for w in words if "=" in w)
        return int(v.get("X", 0)), int(v.get("Y", 0)), int(v.get("WIDTH", 0)), int(v.get("HEIGHT", 0))

    def key(self, keys):
        """Typed into the window: a window manager activates it, a bare X server
        is told to give it the focus."""
        if self.screen.manager:
            self.screen.x("xdotool", "windowactivate", "--sync", self.id, "key", keys)
        else:
            self.screen.x("xdotool", "windowfocus", "--sync", self.id)
            self.screen.x("xdotool", "key", keys)

    def picture(self):
        """What the window shows, as 8-bit RGB bytes, and its size."""
        png = self.screen.x("import", "-window", self.id, "png:-")
        w, h = self.geometry()[2:]
        return png, w, h

    def wait(self, seconds=20):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()


def rgb(png, crop=None):
    args = ["convert", "png:-"]
    if crop:
        args += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
    args += ["-resize", "720x400!", "rgb:-"]
    return subprocess.run(args, input=png, capture_output=True, check=True).stdout


def difference(a, b):
    """The mean difference of two pictures' bytes, 0..255."""
    return sum(abs(x - y) for x, y in zip(a, b)) / max(len(a), 1)


def four_by_three(w, h):
    """The largest 4:3 rectangle in the middle of w x h, as the scaler places it."""
    vw, vh = (h * 4 // 3, h) if w * 3 > h * 4 else (w, w * 3 // 4)
    return vw, vh, (w - vw) // 2, (h - vh) // 2


def check_nodisplay(host, failures):
    with tempfile.TemporaryDirectory() as work:
        envs = [("no DISPLAY", without_display(os.environ)),
                ("a display that is not there", dict(without_display(os.environ), DISPLAY=":4711"))]
        for what, env in envs:
            for program in ("apply", "requester"):
                start = time.monotonic()
                try:
                    r = subprocess.run([os.path.join(host, program), "--dir", work], env=env, capture_output=True,
                                       text=True, timeout=5, stdin=subprocess.DEVNULL)
                except subprocess.TimeoutExpired:
                    failures.append("%s, %s: still running after 5 s" % (program, what))
                    continue
                took = time.monotonic() - start
                if r.returncode != 1 or NO_DISPLAY not in r.stderr:
                    failures.append("%s, %s: status %d after %.1f s, stderr %r" % (program, what, r.returncode, took,
                                                                                 r.stderr))


def check_signals(host, failures):
    screen = Screen()
    try:
        with tempfile.TemporaryDirectory() as work:
            keys = os.path.join(work, "form.keys")
            with open(keys, "w") as f:
                f.write("wait 100000\n")
            for sig in (signal.SIGINT, signal.SIGTERM):
                w = Window(screen, [os.path.join(host, "requester"), "--keys", keys, "--dir", work], work)
                try:
                    time.sleep(3)
                    w.process.send_signal(sig)
                    code = w.wait()
                    if code != 128 + sig:
                        failures.append("%s while the program runs: status %s, not %d" % (sig.name, code, 128 + sig))
                finally:
                    w.close()
            # Ctrl-Break ends the requester at once; its final screen stands.
            with open(keys, "w") as f:
                f.write("wait 420\nkey CtrlBreak\n")
            w = Window(screen, [os.path.join(host, "requester"), "--keys", keys, "--dir", work], work)
            try:
                w.poll("the end in the title", lambda: "ended" in w.title(), seconds=120)
                w.process.send_signal(signal.SIGHUP)
                code = w.wait()
                if code != 128 + signal.SIGHUP:
                    failures.append("SIGHUP on the final screen: status %s, not %d" % (code, 128 + signal.SIGHUP))
            finally:
                w.close()
    finally:
        screen.stop()


def check_fullscreen(host, failures):
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "form.keys")
        with open(keys, "w") as f:
            f.write("wait 600\nshot %s\nwait 100000\n" % os.path.join(work, "form.png"))
        subprocess.run([os.path.join(host, "requester"), "--headless", "--keys", keys, "--max-frames", "700",
                        "--dir", work], capture_output=True, timeout=60)
        with open(os.path.join(work, "form.png"), "rb") as f:
            form = rgb(f.read())
        for manager in (True, False):
            where = "with a window manager" if manager else "on a bare X server"
            screen = Screen(manager)
            try:
                full = (0, 0) + screen.size()
                toggles = [("full screen", full), ("back", None), ("full screen again", full), ("back again", None)]
                check_toggles(host, keys, work, screen, form, [], toggles, where, failures)
                # --fullscreen starts so, and Alt+Enter gives the window its size.
                check_toggles(host, keys, work, screen, form, ["--fullscreen"],
                              [("back from --fullscreen", (0, 0, 960, 720))], where, failures, start=full)
            finally:
                screen.stop()


def check_toggles(host, keys, work, screen, form, options, toggles, where, failures, start=None):
    """Alt+Enter for each step, the window's size then as the step says (None:
    as at first), the picture fitting it at first and after each step."""
    w = Window(screen, [os.path.join(host, "requester"), "--keys", keys, "--dir", work] + options, work)
    try:
        time.sleep(8)  # the melt and the fade in of the form, in real time
        first = w.geometry()

        def fits(what):
            png, width, height = w.picture()
            off = difference(rgb(png, four_by_three(width, height)), form)
            if off > 8:
                failures.append("%s, %s: the picture does not fit the %dx%d window (off by %.1f)" % (
                    where, what, width, height, off))

        if start and first[2:] != start[2:]:
            failures.append("%s, %s: the window starts as %r, not %r" % (where, " ".join(options), first, start))
        fits("at first")
        for step, want in toggles:
            want = want or first
            for _ in range(3):  # a key typed while the X server is busy may be lost
                w.key("alt+Return")
                try:
                    w.poll(step, lambda: w.geometry()[2:] == want[2:], seconds=10)
                    break
                except harness.Failure:
                    pass
            else:
                failures.append("%s, %s: the window is %r, not %r" % (where, step, w.geometry(), want))
                return
            time.sleep(1.5)
            fits(step)
    finally:
        w.close()


def desktop_command(program, bin_dir):
    """The desktop entry's Exec line, its program found on PATH as installed."""
    with open(os.path.join(ROOT, "release", "package", "%s.desktop" % program)) as f:
        exec_line = next(line.split("=", 1)[1].strip() for line in f if line.startswith("Exec="))
    exec_line = exec_line.replace("{prefix}", GROUP["prefix"])
    words = [w for w in shlex.split(exec_line) if not w.startswith("%")]
    return [shutil.which(words[0], path=bin_dir)] + words[1:]


def caption_span(w):
    """How wide the line of light grey letters under the picture is (the PC's
    8-pixel letters in a band of 24 rows at the window's size): None if none."""
    png, width, height = w.picture()
    band = subprocess.run(["convert", "png:-", "-crop", "%dx24+0+%d" % (width, height - 24), "+repage", "rgb:-"],
                          input=png, capture_output=True, check=True).stdout
    lit = [x for x in range(width) if any(band[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\xaa\xaa\xaa"
                                           for y in range(24))]
    return lit[-1] - lit[0] + 1 if lit else None


def check_folder(host, failures):
    with tempfile.TemporaryDirectory() as work:
        bin_dir = os.path.join(work, "bin")
        os.mkdir(bin_dir)
        installed = GROUP["prefix"] + "apply"
        os.symlink(os.path.join(host, "apply"), os.path.join(bin_dir, installed))
        command = desktop_command("apply", bin_dir)
        if command[0] is None:
            failures.append("the desktop entry's program is not %s" % installed)
            return
        elsewhere = os.path.join(work, "elsewhere")  # where a menu happens to start it
        os.mkdir(elsewhere)
        home = os.path.join(work, "home")
        documents = os.path.join(home, "Dokumente")
        cases = [
            ("from the menu, with a documents folder", command, os.path.join(documents, GROUP["name"]), True),
            ("from the menu, without one", command, os.path.join(home, GROUP["name"]), False),
            ("from a terminal", [os.path.join(host, "apply")], elsewhere, False),
        ]
        for what, args, folder, has_documents in cases:
            shutil.rmtree(home, ignore_errors=True)
            os.makedirs(home)
            if has_documents:
                os.makedirs(documents)
                os.makedirs(os.path.join(home, ".config"))
                with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
                    f.write('# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\n'
                            'XDG_DOCUMENTS_DIR="$HOME/Dokumente"\n')
            for name in os.listdir(elsewhere):
                os.remove(os.path.join(elsewhere, name))
            screen = Screen(home=home)
            env = {k: v for k, v in screen.env.items() if not k.startswith("XDG_")}
            w = Window(screen, args + ["--keys", TYPICAL], elsewhere, env=env)
            try:
                w.poll("the end in the title", lambda: "ended" in w.title(), seconds=120)
                form = os.path.join(folder, "THE_TEST.FRM")
                if not os.path.isfile(form):
                    failures.append("%s: no %s (%r)" % (what, form, sorted(os.listdir(work))))
                if folder != elsewhere and os.listdir(elsewhere):
                    failures.append("%s: files in the directory it was started in: %r" % (what,
                                                                                        os.listdir(elsewhere)))
                if form not in w.title():
                    failures.append("%s: the title does not name %s: %r" % (what, form, w.title()))
                caption = caption_span(w)
                want = 8 * len("Written: " + form)
                if not caption or not want - 8 <= caption <= want:
                    failures.append("%s: the line under the picture is %s pixels wide, not about %d" % (
                        what, caption, want))
                if args is command:
                    shot = os.path.join(folder, installed + "_001.png")
                    w.key("ctrl+F5")
                    try:
                        w.poll("the screenshot in the title", lambda: shot in w.title(), seconds=15)
                    except harness.Failure:
                        failures.append("%s: Ctrl+F5 at the end: title %r, folder %r" % (
                            what, w.title(), sorted(os.listdir(folder))))
            except harness.Failure as e:
                failures.append("%s: %s" % (what, e))
            finally:
                w.close()
                screen.stop()


def check_outputs(host, failures):
    with tempfile.TemporaryDirectory() as work:
        dos_dir, gone = os.path.join(work, "dos"), os.path.join(work, "gone")
        os.mkdir(dos_dir)
        os.mkdir(gone)
        screen = Screen()
        missing = os.path.join(work, "nonexistent", "screen.bin")
        w = Window(screen, [os.path.join(host, "apply"), "--keys", TYPICAL, "--dir", dos_dir, "--screen", missing],
                   gone)
        try:
            os.rmdir(gone)  # the captures' current directory goes while the program runs
            w.poll("the end in the title", lambda: "ended" in w.title(), seconds=120)
            w.key("ctrl+F5")
            w.poll("the screenshot's failure", lambda: "apply_001.png" in w.stderr(), seconds=15)
            time.sleep(0.5)
            w.key("space")
            code = w.wait()
            err = w.stderr()
            for line in ("cannot write %s: No such file or directory" % missing,
                         "cannot write apply_001.png: No such file or directory"):
                if line not in err:
                    failures.append("stderr lacks %r: %r" % (line, err))
            if code != 1:
                failures.append("exit status %s, not 1" % code)
            if not os.path.isfile(os.path.join(dos_dir, "THE_TEST.FRM")):
                failures.append("the program's own file is missing")
        finally:
            w.close()
            screen.stop()


CASES = {"nodisplay": check_nodisplay, "signals": check_signals, "fullscreen": check_fullscreen,
         "folder": check_folder, "outputs": check_outputs}


def main():
    global GROUP
    case, host, GROUP = checks.host_case(CASES, os.path.join(ROOT, "group", "group.toml"))
    failures = []
    try:
        case(host, failures)
    except harness.Failure as e:
        failures.append(str(e))
    return harness.report(failures)


if __name__ == "__main__":
    sys.exit(main())
