#!/usr/bin/env python3
"""`make run` as a person uses it in the clone, under a private Xvfb.

run: `make run` says one line and nothing of its build, and the window opens;
     Ctrl+F5 there writes its PNG into out/, which git ignores, so the clone has
     no new untracked file; closing the window ends make with 0; and afterwards
     the host build (build/host, where this case runs) still holds its tests and
     its configuration with them: make run builds in a tree of its own.
fails: a build of make run's that fails (a CMake generator that does not exist)
     shows its log, the error in it, and make fails.

usage: test_make.py run|fails --source DIR --host DIR [--out DIR]
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "dosbox"))
import harness  # noqa: E402

# What a build prints, which make run must not show when it succeeds.
BUILD_NOISE = re.compile(r"Entering directory|Leaving directory|\[ *\d+%\]|^-- |Scanning dependencies|Built target|"
                         r"warning:|^make")


def untracked(source):
    r = subprocess.run(["git", "-C", source, "status", "--porcelain", "--untracked-files=all"],
                       capture_output=True, text=True, check=True)
    return {line[3:] for line in r.stdout.splitlines() if line.startswith("??")}


def tests_listed(host):
    r = subprocess.run(["ctest", "-N"], cwd=host, capture_output=True, text=True, timeout=120)
    m = re.search(r"Total Tests: (\d+)", r.stdout)
    return int(m.group(1)) if m else 0


def check_run(args, failures):
    source, host = os.path.abspath(args.source), os.path.abspath(args.host)
    before_tests = tests_listed(host)
    before_files = untracked(source)
    out = os.path.join(source, "out")
    shots_before = set(glob.glob(os.path.join(out, "apply_*.png")))

    xvfb = harness.Xvfb()
    env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE")}
    env.update(DISPLAY=xvfb.display, SDL_AUDIODRIVER="dummy", JOBS="2")
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=harness._die_with_parent)
    log_path = os.path.join(os.path.abspath(args.out), "make-run.log")
    os.makedirs(os.path.dirname(log_path), exist_ok=True)
    log = open(log_path, "wb")
    make = subprocess.Popen(["make", "-C", source, "--no-print-directory", "run"], env=env, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=harness._die_with_parent)

    def x(*command):
        r = subprocess.run(command, env=env, capture_output=True, text=True, timeout=30)
        return r.stdout.strip() if r.returncode == 0 else ""

    def poll(test, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = test()
            if value:
                return value
            if make.poll() is not None:
                return None
            time.sleep(0.2)
        return None

    try:
        # The build may take minutes on a fresh clone; the window comes after it.
        window = poll(lambda: (x("xdotool", "search", "--onlyvisible", "--name", ".").split() or [None])[0], 600)
        if not window:
            failures.append("make run showed no window (exit %s)" % make.poll())
            return
        time.sleep(2.0)  # the picture is there and the window has the focus
        shot = None
        for _ in range(3):
            x("xdotool", "windowactivate", "--sync", window, "key", "ctrl+F5")
            shot = poll(lambda: set(glob.glob(os.path.join(out, "apply_*.png"))) - shots_before, 15)
            if shot:
                break
        if not shot:
            failures.append("Ctrl+F5 under make run wrote no out/apply_NNN.png")
        x("xdotool", "windowactivate", "--sync", window, "key", "alt+F4")
        try:
            code = make.wait(30)
        except subprocess.TimeoutExpired:
            failures.append("closing the window did not end make run")
            return
        if code != 0:
            failures.append("make run ended with %d" % code)
    finally:
        if make.poll() is None:
            os.killpg(make.pid, 9)
            make.wait()
        log.close()
        manager.kill()
        manager.wait()
        xvfb.stop()
        for path in set(glob.glob(os.path.join(out, "apply_*.png"))) - shots_before:
            os.remove(path)

    said = open(log_path, encoding="utf-8", errors="replace").read()
    lines = [line for line in said.splitlines() if line.strip()]
    noise = [line for line in lines if BUILD_NOISE.search(line)]
    # The one line before the window; after it, only what the program itself says
    # (the capture it wrote).
    if noise or not lines or not lines[0].startswith("Building apply and requester"):
        failures.append("make run said more than that it builds: %r" % (noise or lines)[:5])
    new = untracked(source) - before_files
    if new:
        failures.append("make run left untracked files in the clone: %s" % sorted(new))
    after = tests_listed(host)
    if after != before_tests or after == 0:
        failures.append("ctest in %s lists %d tests after make run, %d before" % (host, after, before_tests))
    cache = open(os.path.join(host, "CMakeCache.txt")).read()
    if "SOLVERNAXIS_TESTS:BOOL=ON" not in cache:
        failures.append("make run configured %s without its tests" % host)
    print("make run: %r; a shot in out/; %d tests in %s" % (lines, after, host))


def check_fails(args, failures):
    run = os.path.join(os.path.abspath(args.out), "failing-run")
    shutil.rmtree(run, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith("MAKE")}
    env.update(CMAKE_GENERATOR="No Such Generator", JOBS="2")
    r = subprocess.run(["make", "-C", os.path.abspath(args.source), "--no-print-directory", "programs",
                        "RUN=" + run], env=env, capture_output=True, text=True, timeout=600)
    said = r.stdout + r.stderr
    if r.returncode == 0:
        failures.append("a failing build: make ended with 0")
    log = open(os.path.join(run, "build.log")).read() if os.path.exists(os.path.join(run, "build.log")) else ""
    if "CMake Error" not in log or log.strip() not in said:
        failures.append("a failing build does not show its log %r: %r" % (log[-300:], said[-600:]))
    print("a failing build: make ended with %d and showed %d lines" % (r.returncode, len(said.splitlines())))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=("run", "fails"))
    p.add_argument("--source", required=True)
    p.add_argument("--host", required=True)
    p.add_argument("--out", default="make-results")
    args = p.parse_args()
    failures = []
    (check_run if args.case == "run" else check_fails)(args, failures)
    for f in failures:
        print("FAIL: " + f)
    print("%s: %d failures" % (args.case, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
