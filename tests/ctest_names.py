#!/usr/bin/env python3
"""The names of every case of a build, as ctest lists them: short, and made of
letters, digits and _ . / - only. A name that holds a printed parameter (spaces,
"#", "<", its bytes, a pointer among them) differs between builds, so a failure
cannot be looked up in another build's run, and ctest -R cannot pick it.

usage: ctest_names.py BUILD_DIR
"""
import re
import subprocess
import sys

LONGEST = 120
NAME = re.compile(r"[A-Za-z0-9_./-]+")


def main(build):
    listed = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True, timeout=120)
    names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listed.stdout, re.M)
    if listed.returncode != 0 or not names:
        print("FAIL: ctest -N in %s lists no case (%s)" % (build, listed.stderr.strip()))
        return 1
    bad = [n for n in names if not NAME.fullmatch(n) or len(n) > LONGEST]
    for n in bad:
        print("FAIL: %r (%d characters)" % (n[:200], len(n)))
    print("%d names, the longest %d characters, %d bad" % (len(names), max(map(len, names)), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
