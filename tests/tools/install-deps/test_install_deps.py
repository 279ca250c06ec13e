#!/usr/bin/env python3
"""tools/install-deps.sh as the make targets run it, on a stand-in system: dpkg-query,
apt-get, id and sudo are small scripts of ours on a PATH that holds nothing else
(beside bash, env and grep), so nothing is installed and a machine without sudo
can be played.

Cases: nothing missing (silent, apt untouched); root (names the packages, runs
apt-get itself, apt's own lines reach the user); a user with sudo (through sudo);
a user without sudo (says what to run as root, exit 1, apt untouched); apt failing
(the script fails); "run" asks for the window's packages only; make is never asked
for.

usage: test_install_deps.py SOURCE_DIR
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

APT_LINE = "Setting up stand-in (1.0) ..."


def write(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/bash\n" + text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def stand_in_system(root, installed, uid, sudo, apt_fails):
    """A bin folder: the tools the script calls, each logging its arguments."""
    bin_dir = os.path.join(root, "bin")
    os.makedirs(bin_dir)
    for tool in ("bash", "env", "grep"):
        os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))
    log = os.path.join(root, "calls")
    write(os.path.join(bin_dir, "dpkg-query"),
          'for p in %s; do [ "${@: -1}" = "$p" ] && { echo -n "install ok installed"; exit 0; }; done\n'
          'exit 1\n' % " ".join(installed))
    write(os.path.join(bin_dir, "id"), 'echo %d\n' % uid)
    write(os.path.join(bin_dir, "apt-get"),
          'echo "apt-get $*" >> %s\necho "%s"\nexit %d\n' % (log, APT_LINE, 100 if apt_fails else 0))
    if sudo:
        write(os.path.join(bin_dir, "sudo"), 'echo "sudo" >> %s\nexec "$@"\n' % log)
    return bin_dir, log


def run(source, mode, installed=(), uid=0, sudo=False, apt_fails=False):
    root = tempfile.mkdtemp(prefix="install-deps-")
    try:
        bin_dir, log = stand_in_system(root, installed, uid, sudo, apt_fails)
        r = subprocess.run([os.path.join(bin_dir, "bash"), os.path.join(source, "tools", "install-deps.sh")]
                           + ([mode] if mode else []), env={"PATH": bin_dir}, capture_output=True,
                           text=True, timeout=60)
        calls = open(log).read().splitlines() if os.path.exists(log) else []
        return r.returncode, r.stdout, r.stderr, calls
    finally:
        shutil.rmtree(root)


def listed(source, mode):
    """The packages the script asks for when none is installed, from its own line."""
    _, out, _, _ = run(source, mode)
    line = next((l for l in out.splitlines() if l.startswith("install-deps: installing ")), "")
    return line.split()[2:]


def main(source):
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)
            print("FAIL: " + what)

    every, window = listed(source, None), listed(source, "run")
    check(len(every) > 20 and "g++" in every and "chromium" in every, "make test asks for %s" % every)
    check(set(window) < set(every) and "libsdl2-dev" in window and "chromium" not in window,
          "make run asks for %s" % window)
    check("make" not in every, "make is among the packages, though it is what runs the script")
    if not window:
        return 1

    rc, out, err, calls = run(source, "run", installed=window)
    check(rc == 0 and out == "" and err == "" and calls == [],
          "nothing missing: exit %d, said %r %r, called %s" % (rc, out, err, calls))

    rc, out, err, calls = run(source, "run", installed=window[1:])
    check(rc == 0, "root: exit %d (%s)" % (rc, err))
    check(("install-deps: installing %s\n" % window[0]) in out, "root: does not name what it installs: %r" % out)
    check(calls == ["apt-get update -q", "apt-get install -y -q %s" % window[0]],
          "root: apt-get called as %s" % calls)
    check(out.count(APT_LINE) == 2, "root: apt's own lines do not reach the user: %r" % out)

    rc, out, err, calls = run(source, "run", installed=window[1:], uid=1000, sudo=True)
    check(rc == 0 and calls == ["sudo", "apt-get update -q", "sudo", "apt-get install -y -q %s" % window[0]],
          "a user with sudo: exit %d, calls %s" % (rc, calls))

    rc, out, err, calls = run(source, "run", installed=window[1:], uid=1000, sudo=False)
    check(rc == 1 and calls == [] and "as root" in err and ("apt-get install %s" % window[0]) in err,
          "a user without sudo: exit %d, calls %s, said %r" % (rc, calls, err))

    rc, out, err, calls = run(source, "run", installed=window[1:], apt_fails=True)
    check(rc != 0, "apt-get failing: the script ends with %d" % rc)

    print("install-deps: %d packages for make test, %d for make run; %d failures"
          % (len(every), len(window), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
