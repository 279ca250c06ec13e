#!/usr/bin/env python3
"""Our copyright line, which a fork keeps beside its own (cmake/notice.cmake).

The check runs on the files as they are, and on copies as a fork might leave
them: a blanket rename of our name in the line (refused, naming the file), a
fork's own line added above ours, and the Debian copyright file with ours as
a continued line under the fork's (both kept). Exit 0 when every case went as
it should.

usage: test_notice.py --source DIR --cmake CMAKE
"""
import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile


def check(cmake, source, files):
    run = subprocess.run([cmake, "-DNOTICE_FILES=" + ";".join(files), "-P",
                          os.path.join(source, "cmake", "notice.cmake")], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--cmake", required=True)
    args = p.parse_args()
    license_path = os.path.join(args.source, "LICENSE")
    package_path = os.path.join(args.source, "release", "package", "copyright")
    license_text = open(license_path, encoding="utf-8").read()
    package_text = open(package_path, encoding="utf-8").read()
    # Our line among the license's copyright lines (a fork's may stand above it),
    # known by the checksum notice.cmake holds.
    want = re.search(r"OUR_NOTICE_SHA256 ([0-9a-f]{64})",
                     open(os.path.join(args.source, "cmake", "notice.cmake")).read()).group(1)
    ours = [m for m in re.finditer(r"^Copyright \(c\) ((\d{4}) (.+))$", license_text, re.M)
            if hashlib.sha256(m.group(1).encode()).hexdigest() == want]
    if not ours:
        print("FAIL: LICENSE has no copyright line of ours")
        return 1
    line, holder, name = ours[0].group(0), ours[0].group(1), ours[0].group(3)
    # In the package's file: its Copyright field, or a line that continues one.
    package_line = next(l for l in package_text.split("\n")
                        if l.strip().endswith(holder) and (l.startswith("Copyright:") or l.startswith(" ")))
    fork = "Copyright (c) 2027 VORLAX"

    # (what, {file name: text}, kept?)
    cases = [
        ("as they are", {"LICENSE": license_text, "copyright": package_text}, True),
        ("a blanket rename in LICENSE", {"LICENSE": license_text.replace(name, "VORLAX")}, False),
        ("a blanket rename in the package's file", {"copyright": package_text.replace(name, "VORLAX")}, False),
        ("the fork's line above ours", {"LICENSE": license_text.replace(line, fork + "\n" + line)}, True),
        ("ours continued under the fork's",
         {"copyright": package_text.replace(package_line, "Copyright: 2027 VORLAX\n           " + holder)}, True),
        ("our line dropped for the fork's", {"LICENSE": license_text.replace(line, fork)}, False),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for number, (what, files, kept) in enumerate(cases):
            paths = []
            for file_name, text in files.items():
                path = os.path.join(work, "%d-%s" % (number, file_name))
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                paths.append(path)
            code, said = check(args.cmake, args.source, paths)
            if kept and code != 0:
                print("FAIL [%s] the check refused them:\n%s" % (what, said))
                failures += 1
            elif not kept and (code == 0 or not all(path in said for path in paths) or "MIT" not in said):
                print("FAIL [%s] the check let it pass or did not name the file:\n%s" % (what, said))
                failures += 1
            else:
                print("ok [%s] %s" % (what, "kept" if kept else "refused"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
