#!/usr/bin/env python3
"""The host programs' command line as a user meets it in a shell.

help:    --help and -h: the usage on standard output, exit status 0.
version: --version and -V: the name the program was started by and the
         release's version ("snx-apply 1.00" when installed under the group's
         prefix), exit status 0.
usage:   a wrong option: what was wrong and the usage on standard error, nothing
         on standard output, exit status 2, nothing run.
dir:     --dir that is missing, a file or not writable, with every frontend:
         a message naming it and exit status 2 before anything runs (the window
         needs no display to say so, the terminal no terminal, the door a
         readable dropfile).
outputs: --screen, --wav and a script's shot and screen that cannot be written:
         each named with the reason, exit status 1, the program's own file as a
         run without them writes it.
terminal_outputs: the same for --terminal's --screen, on a pseudo-terminal.
signals: SIGINT, SIGTERM and SIGHUP end a headless run at once with 128 + the
         signal's number.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))
import checks  # noqa: E402
TYPICAL = os.path.join(ROOT, "tests", "apply", "scripts", "typical.keys")
TIMEOUT = 60
GROUP = None  # the group file (main)


def run(args, timeout=TIMEOUT, **kw):
    """The run's status, stdout and stderr; a run still going after timeout is
    killed, with status None."""
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=timeout, **kw)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(args, None, e.stdout or "", "(still running after %d s)" % timeout)


def release_version():
    with open(os.path.join(ROOT, "release", "VERSION")) as f:
        for line in f:
            if line.startswith("version "):
                return line.split()[1]
    raise RuntimeError("release/VERSION has no version")


def check_help(host, failures):
    for program in ("apply", "requester"):
        for option in ("--help", "-h"):
            r = run([os.path.join(host, program), option])
            if r.returncode != 0 or not r.stdout.startswith("usage: ") or r.stderr:
                failures.append("%s %s: status %d, stdout %r, stderr %r" % (program, option, r.returncode,
                                                                           r.stdout[:80], r.stderr[:200]))
            elif "--headless --keys FILE" not in r.stdout or "--dir DIR" not in r.stdout:
                failures.append("%s %s: the usage lacks its options: %r" % (program, option, r.stdout))


def check_version(host, failures):
    version = release_version()
    prefix = GROUP["prefix"]
    with tempfile.TemporaryDirectory() as bin_dir:
        for program in ("apply", "requester"):
            installed = os.path.join(bin_dir, prefix + program)
            os.symlink(os.path.join(host, program), installed)
            for command, name in ((os.path.join(host, program), program), (installed, prefix + program)):
                for option in ("--version", "-V"):
                    r = run([command, option])
                    want = "%s %s\n" % (name, version)
                    if (r.returncode, r.stdout, r.stderr) != (0, want, ""):
                        failures.append("%s %s: status %d, stdout %r (not %r), stderr %r" % (
                            command, option, r.returncode, r.stdout, want, r.stderr))


# Each wrong command line, with what the message must name.
WRONG = [
    (["--bogus"], "unknown option --bogus"),
    (["-x"], "unknown option -x"),
    (["--headless"], "--headless needs --keys FILE"),
    (["--headless", "--max-frames", "10"], "--headless needs --keys FILE"),
    (["--max-frames"], "--max-frames needs a value"),
    (["--max-frames", "ten"], "--max-frames ten"),
    (["--machine", "8086"], "--machine 8086: no such machine"),
    (["--key-line", "449"], "--key-line 449"),
    (["--dos-fault", "open:1:5"], "--dos-fault open:1:5"),
    (["--door"], "--door needs a value"),
    (["--start-screen", "/nonexistent/screen.bin"], "--start-screen /nonexistent/screen.bin"),
    (["--keys", "/nonexistent/s.keys", "--headless"], "/nonexistent/s.keys"),
]


def check_usage(host, failures):
    for args, named in WRONG:
        # No display: a wrong option must never get as far as the window.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        r = run([os.path.join(host, "apply")] + args, env=env)
        if r.returncode != 2 or r.stdout or named not in r.stderr:
            failures.append("apply %s: status %s, stdout %r, stderr %r (should name %r)" % (
                " ".join(args), r.returncode, r.stdout, r.stderr[:300], named))
        elif "usage: " not in r.stderr and "s.keys" not in named:
            failures.append("apply %s: no usage on stderr: %r" % (" ".join(args), r.stderr))


def door32(path):
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(["0", "0", "38400", "Testboard 1.0", "1", "Jo Tester", "the tester",
                             "20", "30", "1", "1"]) + "\r\n")


def check_dir(host, failures):
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        keys = os.path.join(work, "s.keys")
        with open(keys, "w") as f:
            f.write("wait 10\n")
        dropfile = os.path.join(work, "DOOR32.SYS")
        door32(dropfile)
        a_file = os.path.join(work, "a_file")
        open(a_file, "w").close()
        locked = os.path.join(work, "locked")
        os.mkdir(locked, 0o555)
        os.chmod(locked, 0o555)
        frontends = [
            ("window", []),
            ("headless", ["--headless", "--keys", keys]),
            ("terminal", ["--terminal"]),
            ("door", ["--door", dropfile]),
        ]
        dirs = [
            (os.path.join(work, "missing"), "No such file or directory"),
            (a_file, "not a directory"),
            (locked, "Permission denied"),
        ]
        # Root may write anywhere: the folder that takes no file is tried as nobody.
        as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        for frontend, args in frontends:
            for directory, why in dirs:
                prefix = as_user if directory == locked else []
                start = time.monotonic()
                r = run(prefix + [os.path.join(host, "requester")] + args + ["--dir", directory], timeout=10,
                        env=env, stdin=subprocess.DEVNULL)
                took = time.monotonic() - start
                message = "--dir %s: %s" % (directory, why)
                if r.returncode != 2 or message not in r.stderr or took > 5:
                    failures.append("%s --dir %s: status %s after %.1f s, stderr %r (should say %r)" % (
                        frontend, directory, r.returncode, took, r.stderr[:300], message))
        # A folder that is there and writable runs.
        r = run([os.path.join(host, "requester"), "--headless", "--keys", keys, "--max-frames", "20",
                 "--dir", work])
        if r.returncode != 124:
            failures.append("a good --dir: status %d, stderr %r" % (r.returncode, r.stderr))


def check_outputs(host, failures):
    apply = os.path.join(host, "apply")
    with tempfile.TemporaryDirectory() as work:
        good, bad = os.path.join(work, "good"), os.path.join(work, "bad")
        os.mkdir(good)
        os.mkdir(bad)
        r = run([apply, "--headless", "--keys", TYPICAL, "--dir", good])
        if r.returncode != 0:
            failures.append("the reference run: status %d, %r" % (r.returncode, r.stderr))
            return
        missing = os.path.join(work, "nonexistent")
        keys = os.path.join(work, "captures.keys")
        with open(TYPICAL) as f:
            script = f.read()
        with open(keys, "w") as f:
            f.write("shot %s/shot.png\nscreen /dev/full\n" % missing + script)
        r = run([apply, "--headless", "--keys", keys, "--dir", bad,
                 "--screen", missing + "/s.bin", "--wav", "/dev/full"])
        expected = [
            "cannot write %s/shot.png: No such file or directory" % missing,
            "cannot write /dev/full: No space left on device",
            "cannot write %s/s.bin: No such file or directory" % missing,
        ]
        if r.returncode != 1:
            failures.append("outputs not written: status %d, not 1" % r.returncode)
        for line in expected:
            if line not in r.stderr:
                failures.append("stderr lacks %r: %r" % (line, r.stderr))
        if r.stderr.count("/dev/full: No space left on device") != 2:
            failures.append("the screen and the WAV on /dev/full: %r" % r.stderr)
        names = sorted(os.listdir(good))
        if sorted(os.listdir(bad)) != names or not names:
            failures.append("the program's files: %r, not %r" % (sorted(os.listdir(bad)), names))
        for name in names:
            with open(os.path.join(good, name), "rb") as g, open(os.path.join(bad, name), "rb") as b:
                if g.read() != b.read():
                    failures.append("%s differs when the outputs fail" % name)


def run_on_terminal(args, seconds=60):
    """Runs args on a pseudo-terminal of 80x25, reading what it draws; its status
    and stderr."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    p = subprocess.Popen(args, stdin=slave, stdout=slave, stderr=subprocess.PIPE)
    os.close(slave)
    deadline = time.monotonic() + seconds
    while p.poll() is None and time.monotonic() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            try:
                os.read(master, 65536)
            except OSError:
                break
    try:
        code = p.wait(max(deadline - time.monotonic(), 1))
    except subprocess.TimeoutExpired:
        p.kill()
        code = p.wait()
    err = p.stderr.read().decode(errors="replace")
    os.close(master)
    return code, err


def check_terminal_outputs(host, failures):
    """The terminal's --screen that cannot be written: named, exit status 1."""
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "break.keys")
        with open(keys, "w") as f:
            f.write("wait 420\nkey CtrlBreak\n")
        missing = os.path.join(work, "nonexistent", "s.bin")
        code, err = run_on_terminal([os.path.join(host, "requester"), "--terminal", "--keys", keys, "--dir", work,
                                     "--screen", missing])
        line = "cannot write %s: No such file or directory" % missing
        if code != 1 or line not in err:
            failures.append("--terminal --screen %s: status %s, stderr %r" % (missing, code, err))


def check_signals(host, failures):
    with tempfile.TemporaryDirectory() as work:
        keys = os.path.join(work, "long.keys")
        with open(keys, "w") as f:
            f.write("wait 9000000\n")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            p = subprocess.Popen([os.path.join(host, "requester"), "--headless", "--keys", keys, "--max-frames", "0",
                                  "--dir", work], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            time.sleep(1.0)  # well into the form, on virtual time
            p.send_signal(sig)
            try:
                code = p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                failures.append("%s did not end the headless run" % sig.name)
                continue
            if code != 128 + sig:
                failures.append("%s: exit status %d, not %d" % (sig.name, code, 128 + sig))


CASES = {"help": check_help, "version": check_version, "usage": check_usage, "dir": check_dir,
         "outputs": check_outputs, "terminal_outputs": check_terminal_outputs, "signals": check_signals}


def main():
    global GROUP
    case, host, GROUP = checks.host_case(CASES, os.path.join(ROOT, "group", "group.toml"))
    failures = []
    case(host, failures)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
