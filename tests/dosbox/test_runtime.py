#!/usr/bin/env python3
"""The DOS runtime's break hooks in DOSBox: BREAKS.EXE raises INT 1Bh, 23h and 24h
itself with the hooks in. INT 1Bh must reach its handler once, INT 23h must not
end the program, and INT 24h (a failing disk) must answer "fail" at once, so that
no "Abort, Retry, Fail?" can end the program behind its exit hooks. Afterwards
every vector is as before.

usage: test_runtime.py --dos-dir DIR [--out DIR]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

PROGRAM = "BREAKS.EXE"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dos-dir", default=harness.dos_build_dir())
    p.add_argument("--out", default="dosbox-results")
    p.add_argument("--timeout", type=int, default=120)
    args = p.parse_args()
    harness.require_executables(args.dos_dir, (PROGRAM, "PCRUN.EXE"))
    out = os.path.join(os.path.abspath(args.out), "runtime-breaks")
    failures = []
    with harness.Session(PROGRAM, exe_dir=args.dos_dir, timeout=args.timeout, keep=out) as s:
        r = s.wait_exit()
        print("%.1f s, %s" % (s.seconds, r.raw.strip().replace("\r\n", "; ")))
        report = s.read("BREAKS.TXT") if os.path.exists(os.path.join(s.drive, "BREAKS.TXT")) else b""
    if report != b"breaks 1 fail 3\r\n":
        failures.append("BREAKS.TXT reads %r" % report)
    if r.rc != 0 or r.end_type != 0 or r.vectors_changed:
        failures.append("BREAKS ended with %r" % r.raw)
    return harness.report(failures)


if __name__ == "__main__":
    harness.run_case(main)
