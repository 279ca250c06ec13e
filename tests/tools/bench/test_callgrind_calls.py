#!/usr/bin/env python3
"""tools/bench/callgrind_calls.py on a profile counted by hand (profile.callgrind):
the calls and instructions per call of a row, the part outside WaitRetrace, and a
row the profile lacks or never called failing the run, named, so make bench prints
no row without its figure.

usage: test_callgrind_calls.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys


def main(source):
    tool = os.path.join(source, "tools", "bench", "callgrind_calls.py")
    profile = os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile.callgrind")
    failures = []

    def run(*rows):
        r = subprocess.run([sys.executable, tool, profile] + list(rows), capture_output=True, text=True,
                           timeout=30)
        return r.returncode, r.stdout, r.stderr

    def row(out, label):
        return next((re.sub(r"\s+", " ", line[len(label):]).strip() for line in out.splitlines()
                     if line.startswith(label + " ")), None)

    # (rows asked for, exit code, {label: what its row says}, what stderr names)
    cases = (
        (("FadeToBlack()=Fade", "WaitRetrace"), 0,
         {"Fade": "2 calls 100 Ir/call 80 Ir/call without WaitRetrace",
          "WaitRetrace": "5 calls 14 Ir/call 14 Ir/call without WaitRetrace"}, ""),
        (("FadeToBlack()=Fade", "Fade(=Fade (64 steps a call)"), 1,
         {"Fade": "2 calls 100 Ir/call 80 Ir/call without WaitRetrace",
          "Fade (64 steps a call)": "not found"}, "Fade (64 steps a call)"),
        (("main",), 1, {"main": "not called"}, "main"),
    )
    for rows, code, want, named in cases:
        rc, out, err = run(*rows)
        if rc != code:
            failures.append("%s: exit %d, not %d (%s)" % (rows, rc, code, err.strip()))
        for label, text in want.items():
            if row(out, label) != text:
                failures.append("%s: row %r says %r, not %r" % (rows, label, row(out, label), text))
        if named and named not in err:
            failures.append("%s: stderr does not name %r: %r" % (rows, named, err))
    for f in failures:
        print("FAIL: " + f)
    print("callgrind_calls: %d cases, %d failures" % (len(cases), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
