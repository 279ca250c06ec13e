"""What the scripted test cases share: failures collected so that one run reports
them all, a table of named parts run one or all, and the command line of a case
run on the host build."""
import argparse
import os
import tomllib


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
            print("FAIL: " + message)
        return ok


def run_parts(parts, chosen, args):
    """Runs the part named `chosen` (every part when None) of the table `parts`,
    each called as part(args, checks); the exit code: 0 when nothing failed."""
    c = Checks()
    for name, part in parts.items():
        if chosen in (None, name):
            part(args, c)
    if c.failures:
        return 1
    print("ok")
    return 0


def host_case(cases, default_group):
    """From the command line CASE --host DIR [--group FILE]: the case's function of
    the table `cases`, the host build's folder and the group file read."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--host", required=True)
    parser.add_argument("--group", default=default_group, help="the build's group file")
    args = parser.parse_args()
    with open(args.group, "rb") as f:
        group = tomllib.load(f)
    return cases[args.case], os.path.abspath(args.host), group
