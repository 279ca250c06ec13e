#!/usr/bin/env python3
"""Instructions per call from a callgrind profile, read from its call edges.

usage: callgrind_calls.py CALLGRIND.OUT NAME[=LABEL]... [--wait NAME] [--via NAME]

For each function whose demangled name contains NAME (first match in the order
given), prints its calls and inclusive instructions per call, the same figure that
callgrind_annotate --inclusive=yes gives in total, and the part of it spent outside
the waiting function (--wait, default WaitRetrace): the work itself, without the
emulated PC's polling and frame production while the program waits on a retrace.
--via NAME adds the functions that NAME calls through a pointer (the timer hook's
handler, whatever the replay kit calls it) as the rows "NAME ->".
A NAME that the profile does not hold, or that was never called, is named on
stderr and makes the exit status 1: a row of the benchmark went missing (a
function renamed, inlined or no longer reached by the workload).
"""
import re
import sys
from collections import defaultdict


def read_profile(path):
    """-> ({(caller, callee): [calls, inclusive Ir]}, {fn: self Ir})."""
    names = {}
    edges = defaultdict(lambda: [0, 0])
    self_cost = defaultdict(int)
    events = None
    fn = cfn = None
    pending_calls = None

    def name_of(entry):
        m = re.match(r"\((\d+)\)(?: (.*))?$", entry)
        if not m:
            return entry
        key, name = m.group(1), m.group(2)
        if name is not None:
            names[key] = name
        return names.get(key, key)

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith("fn="):
                fn = name_of(line[3:])
            elif line.startswith("cfn="):
                cfn = name_of(line[4:])
            elif line.startswith("calls="):
                pending_calls = int(line[6:].split()[0])
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                ir = int(parts[1]) if len(parts) > 1 else 0
                if pending_calls is not None:
                    edge = edges[(fn, cfn)]
                    edge[0] += pending_calls
                    edge[1] += ir
                    pending_calls = None
                else:
                    self_cost[fn] += ir
    if events and events[0] != "Ir":
        sys.exit("callgrind_calls: the profile's first event is %s, not Ir" % events[0])
    return edges, self_cost


def main(argv):
    wait = "WaitRetrace"
    via = []
    wanted = []
    args = iter(argv[2:])
    for a in args:
        if a == "--wait":
            wait = next(args)
        elif a == "--via":
            via.append(next(args))
        else:
            name, _, label = a.partition("=")
            wanted.append((name, label or name))
    edges, self_cost = read_profile(argv[1])

    functions = set(self_cost) | {c for (_, c) in edges}
    calls_into = defaultdict(int)
    inclusive = defaultdict(int)
    for (caller, callee), (n, ir) in edges.items():
        if caller == callee:
            continue  # a recursive call is inside the outer call's figure already
        calls_into[callee] += n
        inclusive[callee] += ir

    def waits_of(fn):
        return sum(ir for (caller, callee), (n, ir) in edges.items()
                   if caller == fn and wait in callee)

    missing = []

    def row(label, fn):
        n = calls_into[fn]
        if n == 0:
            print("%-44s %10s" % (label, "not called"))
            missing.append(label)
            return
        total = inclusive[fn]
        work = total - waits_of(fn)
        print("%-44s %10d calls %14.0f Ir/call %14.0f Ir/call without %s"
              % (label, n, total / n, work / n, wait))

    for name, label in wanted:
        match = sorted(f for f in functions if name in f)
        if not match:
            print("%-44s %10s" % (label, "not found"))
            missing.append(label)
            continue
        # The shortest name containing NAME is the function itself, not a caller's
        # lambda or a test helper named after it.
        row(label, min(match, key=len))
    for name in via:
        for fn in sorted(f for f in functions if name in f):
            for (caller, callee), _ in sorted(edges.items()):
                if caller == fn and not callee.startswith("pc::") and "Guard" not in callee:
                    short = callee.replace("(anonymous namespace)::", "").split("(")[0]
                    row("%s -> %s" % (name, short), callee)
    if missing:
        sys.stdout.flush()
        sys.exit("callgrind_calls: no figure for %s" % ", ".join(missing))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv)
