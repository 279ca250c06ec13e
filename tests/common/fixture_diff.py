#!/usr/bin/env python3
"""What `make refresh-fixtures` changed in a group's expected/ folder.

Every recorded file (a .FRM or .REQ in code page 437 with CR LF) is compared
with its copy in the last commit and the difference printed as a unified diff
of its lines, in UTF-8, so a re-skin's new texts read as they will on DOS. A
file the last commit does not have is shown whole.

usage: fixture_diff.py EXPECTED_DIR
"""
import difflib
import os
import subprocess
import sys


def committed(path):
    """The file as the last commit has it, or None."""
    top = subprocess.run(["git", "-C", os.path.dirname(path), "rev-parse", "--show-toplevel"],
                         capture_output=True, text=True)
    if top.returncode != 0:
        return None
    relative = os.path.relpath(os.path.realpath(path), os.path.realpath(top.stdout.strip()))
    shown = subprocess.run(["git", "-C", top.stdout.strip(), "show", "HEAD:" + relative],
                           capture_output=True)
    return shown.stdout if shown.returncode == 0 else None


def lines(data):
    return data.decode("cp437").replace("\r\n", "\n").splitlines(keepends=True)


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit(__doc__.strip())
    root = sys.argv[1]
    changed, total = [], 0
    for folder, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, root)
            total += 1
            now = open(path, "rb").read()
            before = committed(path)
            if before == now:
                continue
            changed.append(shown)
            old = lines(before) if before is not None else []
            diff = difflib.unified_diff(old, lines(now), "a/" + shown if before is not None else "/dev/null",
                                        "b/" + shown)
            sys.stdout.writelines(diff)
            if now and not now.endswith(b"\r\n"):
                print("\\ the file does not end in CR LF")
    print("%d of %d recorded files in %s differ from the last commit%s" %
          (len(changed), total, root, (": " + ", ".join(changed)) if changed else ""))


if __name__ == "__main__":
    main()
