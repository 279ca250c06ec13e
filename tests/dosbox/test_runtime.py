#!/usr/bin/env python3
"""The DOS runtime in DOSBox, one program a case.

breaks: BREAKS.EXE raises INT 1Bh, 23h and 24h itself with the hooks in. INT 1Bh
must reach its handler once, INT 23h must not end the program, and INT 24h (a
failing disk) must answer "fail" at once, so that no "Abort, Retry, Fail?" can end
the program behind its exit hooks. Afterwards every vector is as before.

checks: RTCHECK.EXE checks the runtime and then the rules of pc.h from the table
the host's unit test runs too (testkit/pc_rules.cpp); every line of its
report must say "ok", every check of the table must be there, the exit hooks
filled to their limit must have run in order, and the exit code is 3.

usage: test_runtime.py breaks|checks --dos-dir DIR [--out DIR]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

RULES_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "testkit", "pc_rules.cpp")


def run(program, report_name, args, out):
    with harness.Session(program, exe_dir=args.dos_dir, timeout=args.timeout, keep=out) as s:
        r = s.end()
        report = s.read(report_name) if os.path.exists(os.path.join(s.drive, report_name)) else b""
    return r, report


def breaks(args, out, failures):
    r, report = run("BREAKS.EXE", "BREAKS.TXT", args, out)
    if report != b"breaks 1 fail 3\r\n":
        failures.append("BREAKS.TXT reads %r" % report)
    if r.rc != 0 or r.end_type != 0 or r.vectors_changed:
        failures.append("BREAKS ended with %r" % r.raw)


def checks(args, out, failures):
    r, report = run("RTCHECK.EXE", "RTCHECK.TXT", args, out)
    lines = report.decode("ascii", "replace").split("\r\n")
    if lines[-1] != "":
        failures.append("RTCHECK.TXT does not end with a line end: %r" % report[-20:])
    lines = lines[:-1]
    for line in lines:
        if not line.endswith(" ok"):
            failures.append("RTCHECK.TXT: " + line)
    names = [line.rsplit(" ", 1)[0] for line in lines]
    with open(RULES_TABLE) as f:
        table = re.findall(r'\{"([a-z0-9-]+)", \w+\}', f.read())
    if not table:
        failures.append("no checks found in " + RULES_TABLE)
    for name in table + ["exit-hook-limit"]:
        if name not in names:
            failures.append("RTCHECK.TXT lacks " + name)
    if names[-1:] != ["exit-hooks-in-order"]:
        failures.append("RTCHECK.TXT does not end with the last exit hook's line: %r" % names[-1:])
    if r.rc != 3 or r.end_type != 0 or r.vectors_changed:
        failures.append("RTCHECK ended with %r" % r.raw)


CASES = {"breaks": ("BREAKS.EXE", breaks), "checks": ("RTCHECK.EXE", checks)}


def main():
    p = harness.arguments(timeout=120)
    p.add_argument("case", choices=sorted(CASES))
    args = p.parse_args()
    program, case = CASES[args.case]
    harness.require_executables(args.dos_dir, (program, "PCRUN.EXE"))
    failures = []
    case(args, os.path.join(os.path.abspath(args.out), "runtime-" + args.case), failures)
    return harness.report(failures)


if __name__ == "__main__":
    harness.run_case(main)
