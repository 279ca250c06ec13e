#!/usr/bin/env python3
"""`songc --lint` as a fork's musician runs it: on a score of their own.

  ours     our score, and the song the build made of it: every rule ok, exit 0
  scores   small scores of one sound on nine channels, each made to break one
           rule: lint says FAIL before that rule with its message, keeps the
           others ok, and exits 1; the same score kept whole passes
  layout   a song block of the wrong size: the layout fails, nothing is played

usage: test_lint.py --songc SONGC --scores DIR --song FILE --out DIR [CASE]
"""
import argparse
import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
import checks  # noqa: E402


def score(busy, quiet, busy_patterns, patterns, channels=9):
    """A score of `patterns` patterns (the loop goes back to the first): the first
    `busy_patterns` strike a note every four rows on every channel, the rest on
    `quiet` channels only; channels past `channels` stay silent throughout."""
    lines = ["speed 2",
             "instrument beep mod 21 10 F2 1F 00 car 21 00 F2 1F 00 fb 00"]
    for ch in range(1, 10):
        lines.append("channel %d c%d beep" % (ch, ch))
    for name, playing in (("busy", busy), ("quiet", quiet)):
        lines.append("pattern %s" % name)
        for ch in range(1, min(playing, channels) + 1):
            lines.append("  c%d : %s" % (ch, " ".join(["C-4*4"] * 16)))
    order = ["busy"] * busy_patterns + ["quiet"] * (patterns - busy_patterns)
    lines.append("order " + " ".join(order))
    lines.append("loop " + order[0])
    return "\n".join(lines) + "\n"


# (what a musician wrote, the score, the rule it breaks or None, the message)
SCORES = (
    ("a whole song", score(9, 9, 17, 17), None, None),
    ("two patterns, looped", score(9, 9, 2, 2), "length", "it loops after 14."),
    ("forty patterns", score(9, 9, 20, 20 + 20), "length", "it loops after 28"),
    ("a channel never used", score(9, 9, 17, 17, channels=8), "key-ons", "channel 9 keys 0 notes"),
    ("four channels fall silent after 14 s", score(9, 5, 2, 17), "sounding", "seconds 20-109: as few as 5 channels sound"),
)


def lint(args, *inputs):
    p = subprocess.run([args.songc, "--lint", *inputs], capture_output=True, text=True, timeout=120)
    rules, current = {}, None
    for line in p.stdout.split("\n"):
        m = re.match(r"(ok|FAIL) +([a-z-]+): ", line)
        if m:
            current = m.group(2)
            rules[current] = (m.group(1), [])
        elif line.startswith("        ") and current:
            rules[current][1].append(line.strip())
    return p.returncode, rules, p.stdout + p.stderr


def ours(args, c):
    for inputs in (sorted(glob.glob(os.path.join(args.scores, "*.score"))), [args.song]):
        rc, rules, out = lint(args, *inputs)
        c.check(rc == 0 and set(rules) == {"layout", "length", "key-ons", "sounding"} and
                all(t == "ok" for t, _ in rules.values()), "our song (%s): exit %d\n%s" % (inputs[0], rc, out))
    # The rules as assets/song/README.md writes them down.
    readme = open(os.path.join(args.scores, "README.md"), encoding="utf-8").read()
    for rule in ("layout", "length", "key-ons", "sounding"):
        c.check("`%s`" % rule in readme, "assets/song/README.md does not name the rule `%s`" % rule)


def scores(args, c):
    os.makedirs(args.out, exist_ok=True)
    for what, text, rule, message in SCORES:
        path = os.path.join(args.out, re.sub(r"\W+", "_", what) + ".score")
        open(path, "w").write(text)
        rc, rules, out = lint(args, path)
        broken = [r for r, (t, _) in rules.items() if t != "ok"]
        c.check(len(rules) == 4, "%s: %d rules reported\n%s" % (what, len(rules), out))
        if rule is None:
            c.check(rc == 0 and not broken, "%s: exit %d, broken %s\n%s" % (what, rc, broken, out))
            continue
        c.check(rc == 1 and broken == [rule], "%s: exit %d, broken %s, not [%s]\n%s" % (what, rc, broken, rule, out))
        c.check(any(m.startswith(message) for m in rules.get(rule, ("", []))[1]),
                "%s: %s does not say %r\n%s" % (what, rule, message, out))


def layout(args, c):
    path = os.path.join(args.out, "short.hsc")
    os.makedirs(args.out, exist_ok=True)
    open(path, "wb").write(open(args.song, "rb").read()[:-1])
    rc, rules, out = lint(args, path)
    c.check(rc == 1 and list(rules) == ["layout"] and rules["layout"][0] == "FAIL",
            "a song one byte short: exit %d\n%s" % (rc, out))


CASES = {"ours": ours, "scores": scores, "layout": layout}


def main():
    p = argparse.ArgumentParser()
    for option in ("--songc", "--scores", "--song", "--out"):
        p.add_argument(option, required=True)
    p.add_argument("case", nargs="?", choices=sorted(CASES), help="one case; all of them unless given")
    args = p.parse_args()
    return checks.run_parts(CASES, args.case, args)


if __name__ == "__main__":
    sys.exit(main())
