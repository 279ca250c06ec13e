#!/usr/bin/env python3
"""`assetc lint` as a fork's artist runs it, on copies of our assets.

  ours       our art keeps every rule: each rule printed "ok" with its words, exit 0;
             and assets/README.md names every rule lint has
  broken     one screen broken at a time, each in the way an artist would break
             it: lint says FAIL before that rule, gives the cell's message, keeps
             the other rules "ok" and exits 1
  version    a release whose VERSION says 1.01: the screens' "v1.00" fail the
             version rule, one message a place
  note       colour 2 drawn on a form: a note, with where, and still exit 0
  unreadable a source of the wrong row count: the source is named, the other
             rules skipped, exit 1

The copies are the art the build sees: our assets with the group folder's own
screens laid over them (tests/common/group_assets.py), the boards the group's.

usage: test_lint.py --assetc ASSETC --assets DIR --group DIR --readme FILE --release DIR --out DIR [CASE]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
import checks  # noqa: E402
import group_assets  # noqa: E402


class Screen:
    """A .screen source to edit cell by cell, written back in its own format."""

    def __init__(self, path):
        self.path = path
        self.lines = open(path, encoding="utf-8").read().split("\n")
        self.text_at = self.lines.index("text") + 1
        self.attr_at = self.lines.index("attr") + 1

    def legend_letter(self, attr):
        used = set()
        for i, line in enumerate(self.lines):
            if line.startswith("legend "):
                used.add(line[7])
                if int(line[11:13], 16) == attr:
                    return line[7]
        letter = next(c for c in "XYZQWJK" if c not in used)
        self.lines.insert(self.text_at - 1, "legend %s = %02X" % (letter, attr))
        self.text_at += 1
        self.attr_at += 1
        return letter

    def put(self, row, column, char=None, attr=None):
        if attr is not None:
            letter = self.legend_letter(attr)
            line = self.lines[self.attr_at + row - 1]
            self.lines[self.attr_at + row - 1] = line[:column] + letter + line[column + 1:]
        if char is not None:
            line = self.lines[self.text_at + row - 1]
            self.lines[self.text_at + row - 1] = line[:column] + char + line[column + 1:]
        return self

    def rename_board(self, name, index):
        """The board's name, where a row of the text layer shows it, one letter changed;
        where the art lists the boards in {board} rows, the name written over the
        field of the row that shows board `index` (from 0)."""
        first = "K" if name[0] != "K" else "Q"
        rows = range(1, self.attr_at - self.text_at)
        for row in rows:
            column = self.lines[self.text_at + row - 1].find(name)
            if column > 0:
                return self.put(row, column, char=first)
        board_rows = [r for r in rows if "{board" in self.lines[self.text_at + r - 1]]
        if index < len(board_rows):
            at = self.text_at + board_rows[index] - 1
            field = re.search(r"\{board *\}", self.lines[at])
            if field:
                wrong = (first + name[1:]).ljust(len(field.group(0)))
                self.lines[at] = self.lines[at][:field.start()] + wrong + self.lines[at][field.end():]
                return self
        raise SystemExit("FAIL: %s shows no row with the board %s" % (self.path, name))

    def save(self):
        open(self.path, "w", encoding="utf-8").write("\n".join(self.lines))


# (what an artist did, screen, the edit, the rule, the start of its message)
BROKEN = (
    ("a blinking background", "InfoPage", lambda s: s.put(30, 40, attr=0x87), "no-blink",
     "InfoPage row 30 column 40: blink bit set"),
    ("the menu's separator in light grey", "TitleScreen", lambda s: s.put(25, 27, attr=0x07), "title-menu",
     "TitleScreen row 25 column 27: expected menu separator B3h in 08h"),
    ("a letter of the menu's text redrawn", "TitleScreen", lambda s: s.put(25, 10, char="x"), "title-menu",
     "TitleScreen row 25 columns 2-26: expected the menu text "),
    ("the menu's text in white", "TitleScreen", lambda s: s.put(25, 60, attr=0x0F), "title-menu",
     'TitleScreen row 25 columns 55-79: expected the menu text "{text}" in 07h, found it in other colours'),
    ("a blue glow behind the lower word", "TitleScreen", lambda s: s.put(20, 69, attr=0x17), "title-bars",
     "TitleScreen row 20 column 69: level bar 9 needs a black background"),
    ("a star on the first row", "TitleScreen", lambda s: s.put(1, 40, char="*"), "title-blank-rows",
     "TitleScreen row 1 column 40: expected a blank cell (blank row)"),
    ("the title line in cyan", "TitleScreen", lambda s: s.put(21, 20, attr=0x03), "title-line",
     "TitleScreen row 21 column 20: title line must be dark grey"),
    ("the help line without End", "InfoPage", lambda s: s.put(1, 43, char="X"), "info-help-line",
     "InfoPage row 1: the help line does not name End"),
    ("the page's last row drawn on", "InfoPage", lambda s: s.put(58, 2, char="─"), "info-last-row",
     "InfoPage row 58 column 2: expected a blank cell (last row of the page)"),
    ("a dot under a role item", "RoleMenuScreen", lambda s: s.put(16, 63, char="░"), "role-menu-items",
     'RoleMenuScreen row 16 column 63: expected a blank cell (under the item "Courrier")'),
    ("a form's box one cell short", "ArtistFormScreen", lambda s: s.put(8, 14, char=" "), "role-form-boxes",
     "ArtistFormScreen row 8 column 14: expected field 1 box"),
    ("the strip's frame in blue", "HeaderStrip", lambda s: s.put(3, 10, attr=0x01), "header-edges",
     "HeaderStrip row 3 column 10: expected the frame edge in dark grey"),
    ("a dash on the question row", "HeaderStrip", lambda s: s.put(2, 46, char="-"), "header-question-row",
     "HeaderStrip row 2 column 46: expected a blank cell (question row)"),
    ("a yes/no box filled", "RequestFormScreen", lambda s: s.put(13, 17, char="■"), "request-form-boxes",
     "RequestFormScreen row 13 column 17: expected field 5 box"),
    ("a rule across the sent screen's row 9", "SentScreen", lambda s: s.put(9, 3, char="─"), "closing-rows",
     "SentScreen row 9 column 3: expected a blank cell (blank row)"),
    ("a board renamed", "SentScreen", lambda s: s.rename_board(BOARD["name"], 1), "boards",
     "SentScreen: no row shows the board {name} {number} of the group file"),
)
BOARD = None  # the group's second board (main)


def lint(args, assets, *more):
    group = os.path.join(os.path.dirname(assets), "group")
    p = subprocess.run([args.assetc, "--assets", assets, "--group", group, "lint", *more], capture_output=True,
                       text=True, timeout=60)
    return p.returncode, p.stdout, p.stderr


def rules_of(out):
    """{rule: (tag, [messages])} from lint's report."""
    rules, current = {}, None
    for line in out.split("\n"):
        m = re.match(r"(ok|FAIL|note|skip) +([a-z0-9-]+): ", line)
        if m:
            current = m.group(2)
            rules[current] = (m.group(1), [])
        elif line.startswith("          ") and current:
            rules[current][1][-1] += " " + line.strip()
        elif line.startswith("        ") and current:
            rules[current][1].append(line.strip())
    return rules


def fresh(args, name):
    work = os.path.join(args.out, name)
    assets, _ = group_assets.scratch(args.assets, args.group, work)
    shutil.copytree(args.release, os.path.join(work, "release"))
    return assets


def ours(args, c):
    rc, out, err = lint(args, fresh(args, "ours"))
    rules = rules_of(out)
    c.check(rc == 0 and not err, "our art: exit %d\n%s%s" % (rc, out, err))
    c.check(len(rules) >= 18, "our art: only %d rules in the report:\n%s" % (len(rules), out))
    for rule, (tag, messages) in rules.items():
        c.check(tag == "ok", "our art: %s is %s: %s" % (rule, tag, messages))
    readme = open(args.readme, encoding="utf-8").read()
    for rule in rules:
        c.check("`%s`" % rule in readme, "assets/README.md does not name the rule `%s`" % rule)


def broken(args, c):
    for what, screen, edit, rule, message in BROKEN:
        assets = fresh(args, "broken")
        edit(Screen(os.path.join(assets, "screens", screen + ".screen"))).save()
        rc, out, err = lint(args, assets)
        rules = rules_of(out)
        tag, messages = rules.get(rule, ("missing", []))
        c.check(rc == 1, "%s: exit %d" % (what, rc))
        c.check(tag == "FAIL", "%s: %s is %s\n%s" % (what, rule, tag, out))
        # {text} stands for the group's own text there, whatever it says.
        head, _, tail = message.format(text="\0", **BOARD).partition("\0")
        said = any(m.startswith(head) and tail in m[len(head):] for m in messages)
        c.check(said, "%s: %s says %s, not %r" % (what, rule, messages, message))
        others = [r for r, (t, _) in rules.items() if r != rule and t != "ok"]
        c.check(not others, "%s: other rules not ok: %s" % (what, others))


def version(args, c):
    assets = fresh(args, "version")
    path = os.path.join(os.path.dirname(assets), "release", "VERSION")
    text = open(path).read()
    open(path, "w").write(re.sub(r"(?m)^version .*$", "version 1.01", text))
    rc, out, _ = lint(args, assets, "--release", os.path.dirname(path))
    tag, messages = rules_of(out).get("version", ("missing", []))
    c.check(rc == 1 and tag == "FAIL", "version 1.01: exit %d, the rule %s" % (rc, tag))
    want = "SentScreen row 4 column 75: shows v1.00, the release is 1.01"
    c.check(want in messages, "version 1.01: %s does not hold %r" % (messages, want))
    c.check(len(messages) >= 5, "version 1.01: only %d places" % len(messages))
    # Without --release, the source tree's release/VERSION, whatever folder the art is in.
    rc, out, _ = lint(args, assets)
    c.check(rc == 0, "our release/VERSION by default: exit %d\n%s" % (rc, out))


def note(args, c):
    assets = fresh(args, "note")
    Screen(os.path.join(assets, "screens", "CoderFormScreen.screen")).put(23, 30, attr=0x02).save()
    rc, out, _ = lint(args, assets)
    tag, messages = rules_of(out).get("colour-2", ("missing", []))
    c.check(rc == 0, "colour 2 on a form: exit %d" % rc)
    c.check(tag == "note" and any(m.startswith("CoderFormScreen row 23 column 30: colour 2") for m in messages),
            "colour 2 on a form: %s %s" % (tag, messages))
    # The farewell gets green back: no note there.
    assets = fresh(args, "note")
    Screen(os.path.join(assets, "screens", "FarewellScreen.screen")).put(12, 30, attr=0x02).save()
    rc, out, _ = lint(args, assets)
    c.check(rules_of(out).get("colour-2", ("missing",))[0] == "ok", "colour 2 on the farewell noted:\n" + out)


def unreadable(args, c):
    assets = fresh(args, "unreadable")
    path = os.path.join(assets, "screens", "SentScreen.screen")
    lines = open(path, encoding="utf-8").read().split("\n")
    lines[0] = "screen SentScreen 12"
    del lines[lines.index("text") + 13]
    del lines[lines.index("attr") + 13]
    open(path, "w", encoding="utf-8").write("\n".join(lines))
    rc, out, _ = lint(args, assets)
    rules = rules_of(out)
    c.check(rc == 1, "a source of 12 rows: exit %d" % rc)
    c.check(rules.get("sources", ("missing",))[0] == "FAIL" and "SentScreen has 12 rows, expected 13" in out,
            "a source of 12 rows: the source is not named\n" + out)
    c.check(rules.get("sizes", ("missing",))[0] == "FAIL" and "SentScreen: missing" in out, "sizes:\n" + out)
    c.check(rules.get("boards", ("missing",))[0] == "skip", "the rules after sizes are not skipped:\n" + out)


CASES = {"ours": ours, "broken": broken, "version": version, "note": note, "unreadable": unreadable}


def main():
    p = argparse.ArgumentParser()
    for option in ("--assetc", "--assets", "--group", "--readme", "--release", "--out"):
        p.add_argument(option, required=True)
    p.add_argument("case", nargs="?", choices=sorted(CASES), help="one case; all of them unless given")
    args = p.parse_args()
    global BOARD
    BOARD = group_assets.group_file(args.group)["board"][1]
    os.makedirs(args.out, exist_ok=True)
    return checks.run_parts(CASES, args.case, args)


if __name__ == "__main__":
    sys.exit(main())
