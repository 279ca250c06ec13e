#!/usr/bin/env python3
"""`artgen word` as a fork's artist runs it, on a copy of our assets.

  ours          each of our own words, drawn with the options our screens were
                drawn with, gives that screen's source byte for byte (the area is
                first scribbled over, so a command that did nothing would fail);
  others        another group's words of letters our name lacks go into the
                title, a role form and the info page's logo: only the area they
                were given changes, and `assetc lint` passes on the result
                (the title's lower word lies over the level bars and keeps their
                black background);
  refusals      a word that cannot go in says why, exits 1 and leaves the
                source as it was; a command line it cannot read exits 2.
  group         a group folder with screens/ and glyphs/ of its own takes what
                artgen writes (a word into the title, a letter), the assets stay
                as they were, and `assetc lint` reads the group's title;
  glyphs        `artgen glyph`: another word's letters are written as sources
                the checker reads, small letters as capitals; a letter the face
                lacks is refused and nothing is written.

The copies are the art the build sees: our assets with the group folder's own
screens laid over them (tests/common/group_assets.py); our words are checked on
the screens the group leaves ours.

usage: test_word.py --artgen ARTGEN --assetc ASSETC --assets DIR --group DIR --out DIR [CASE]
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
import checks  # noqa: E402
import group_assets  # noqa: E402

# (screen, rows, text, options): how our screens' words were drawn.
OUR_WORDS = (
    ("TitleScreen", "2-10", "SOLVER", ["--font", "title"]),
    ("TitleScreen", "11-19", "NAXiS", ["--font", "title", "--columns", "9-72", "--colours", "F,E,E,E,C,C,4,4"]),
    ("ArtistFormScreen", "21-25", "ARTIST", ["--shadow", "none", "--columns", "6-75"]),
    ("CoderFormScreen", "21-25", "CODER", ["--shadow", "none", "--columns", "6-75", "--colours", "F,A,A,3,3"]),
    ("ComposerFormScreen", "21-25", "COMPOSER", ["--shadow", "none", "--columns", "6-75", "--colours", "F,E,E,6,6"]),
    ("CourierFormScreen", "21-25", "COURIER", ["--shadow", "none", "--columns", "6-75", "--colours", "F,C,C,4,4"]),
    ("HqDistroFormScreen", "21-25", "HQ/DISTRO", ["--shadow", "none", "--columns", "6-75", "--colours", "F,9,9,1,1"]),
    ("InfoPage", "2-7", "SOLVER", ["--font", "narrow", "--columns", "5-46", "--align", "left"]),
    ("InfoPage", "2-7", "NAXiS", ["--font", "narrow", "--columns", "48-78", "--align", "left", "--colours", "F,E,C,C,4"]),
    ("FarewellScreen", "3-8", "SOLVER", ["--font", "narrow", "--columns", "5-46", "--align", "left"]),
)

# Another group's words, each with the area it is given.
OTHER_WORDS = (
    ("TitleScreen", (2, 10, 1, 80), "JUMP", ["--font", "title"]),
    ("TitleScreen", (11, 19, 9, 72), "GQ 2K", ["--font", "title", "--colours", "F,E,E,E,C,C,4,4"]),
    ("ArtistFormScreen", (21, 25, 6, 75), "GFX 4 WZ", ["--shadow", "none"]),
    ("InfoPage", (2, 7, 1, 80), "QUICKBYTE 2K", ["--font", "narrow"]),
)

# (what, screen, arguments after the screen, exit code, what stderr must say)
REFUSALS = (
    ("too wide", "RoleMenuScreen", ["10-15", "ABCDEFGHIJKLM"], 1,
     '"ABCDEFGHIJKLM" in the role font is 102 columns wide with its shadow; columns 1-80 hold 80'),
    ("too few rows", "TitleScreen", ["2-8", "JUMP", "--font", "title"], 1,
     "the title font takes 9 rows with its shadow; rows 2-8 are 7"),
    ("a letter no font has", "TitleScreen", ["2-10", "CAFÉ", "--font", "title"], 1, 'has no letter "É"'),
    ("rows below the screen", "HeaderStrip", ["2-7", "AB"], 1, "rows 2-7 columns 1-80 are not inside HeaderStrip (3 rows"),
    ("columns past the edge", "InfoPage", ["2-7", "AB", "--columns", "70-81"], 1, "columns 70-81 are not inside"),
    ("no such screen", "TitelScreen", ["2-7", "AB"], 1, "TitelScreen: no such screen"),
    ("a colour not in hex", "InfoPage", ["2-7", "AB", "--colours", "F,G"], 1, "colours are hex digits"),
    ("rows unreadable", "InfoPage", ["2", "AB"], 1, 'rows must read like 21-25, not "2"'),
    ("no font by that name", "InfoPage", ["2-7", "AB", "--font", "huge"], 1, 'no font "huge"'),
    ("an option it does not know", "InfoPage", ["2-7", "AB", "--bold"], 1, "unknown option --bold"),
    ("an option without its value", "InfoPage", ["2-7", "AB", "--columns"], 1, "--columns: a value must follow"),
    ("no text", "InfoPage", ["2-7"], 2, "usage: artgen"),
)


def read_screen(path):
    """The cells of a .screen source: {(row, column): (character, attribute)}."""
    lines = open(path, encoding="utf-8").read().split("\n")
    legend = {}
    for line in lines:
        if line.startswith("legend "):
            legend[line[7]] = int(line[11:13], 16)
    text_at, attr_at = lines.index("text") + 1, lines.index("attr") + 1
    rows = attr_at - 1 - text_at
    cells = {}
    for r in range(rows):
        text, attr = lines[text_at + r][1:-1], lines[attr_at + r][1:-1]
        for c in range(80):
            cells[(r + 1, c + 1)] = (text[c], legend[attr[c]])
    return cells


GROUP = None  # the copy of the group folder the tools are told of (fresh)


def run(tool, *args):
    p = subprocess.run([tool, "--group", GROUP, *args], capture_output=True, text=True, timeout=60)
    return p.returncode, p.stderr


def fresh(args, name):
    global GROUP
    work, GROUP = group_assets.scratch(args.assets, args.group, os.path.join(args.out, name))
    return work


def our_words(args, c):
    work = fresh(args, "ours")
    for screen, rows, text, options in OUR_WORDS:
        if group_assets.brings(args.group, "screens", screen + ".screen"):
            continue  # the group's own screen: none of our words are in it
        path = os.path.join(work, "screens", screen + ".screen")
        original = open(path, "rb").read()
        rc, err = run(args.artgen, "--assets", work, "word", screen, rows, "I", *options)
        c.check(open(path, "rb").read() != original, "%s %s: scribbling over the area changed nothing (%s)" % (screen, rows, err))
        rc, err = run(args.artgen, "--assets", work, "word", screen, rows, text, *options)
        c.check(rc == 0, "%s %s %s: exit %d: %s" % (screen, rows, text, rc, err))
        c.check(open(path, "rb").read() == original, "%s %s: %s is not drawn as our screen has it" % (screen, rows, text))


def other_words(args, c):
    work = fresh(args, "others")
    for screen, (row1, row2, col1, col2), text, options in OTHER_WORDS:
        path = os.path.join(work, "screens", screen + ".screen")
        before = read_screen(path)
        rc, err = run(args.artgen, "--assets", work, "word", screen, "%d-%d" % (row1, row2), text,
                      "--columns", "%d-%d" % (col1, col2), *options)
        c.check(rc == 0, "%s: %s: exit %d: %s" % (screen, text, rc, err))
        after = read_screen(path)
        inside = lambda rc_: row1 <= rc_[0] <= row2 and col1 <= rc_[1] <= col2
        outside = [k for k in before if not inside(k) and before[k] != after[k]]
        c.check(not outside, "%s: %s changed cells outside its area, first at row %d column %d" %
                ((screen, text) + (outside[0] if outside else (0, 0))))
        drawn = sum(1 for k in after if inside(k) and after[k][0] in "█▀▄▓")
        c.check(drawn > 20 * len(text.replace(" ", "")), "%s: %s drew only %d block cells" % (screen, text, drawn))
    release = os.path.join(os.path.dirname(os.path.abspath(args.assets)), "release")
    p = subprocess.run([args.assetc, "--assets", work, "--group", GROUP, "lint", "--release", release],
                       capture_output=True, text=True, timeout=60)
    c.check(p.returncode == 0 and "FAIL" not in p.stdout, "lint on another group's words: exit %d\n%s%s" %
            (p.returncode, p.stdout, p.stderr))


def refusals(args, c):
    work = fresh(args, "refusals")
    sources = {n: open(os.path.join(work, "screens", n), "rb").read() for n in os.listdir(os.path.join(work, "screens"))}
    for what, screen, rest, code, message in REFUSALS:
        rc, err = run(args.artgen, "--assets", work, "word", screen, *rest)
        c.check(rc == code, "%s: exit %d, not %d (%s)" % (what, rc, code, err.strip()))
        c.check(message in err, "%s: stderr %r does not say %r" % (what, err.strip(), message))
        for n, data in sources.items():
            c.check(open(os.path.join(work, "screens", n), "rb").read() == data, "%s: %s changed" % (what, n))


def glyphs(args, c):
    work = fresh(args, "glyphs")
    folder = os.path.join(work, "glyphs")
    rc, err = run(args.artgen, "--assets", work, "glyph", "jumpK")
    c.check(rc == 0, "glyphs of another word: exit %d: %s" % (rc, err))
    for letter in "JUMPK":
        path = os.path.join(folder, letter + ".glyph")
        rows = open(path).read().split("\n") if os.path.exists(path) else []
        c.check(len([r for r in rows if r]) == 30 and "#" in "".join(rows[:27]) and "#" not in "".join(rows[27:]),
                "glyph %s: not 30 rows with ink in rows 0-26 only" % letter)
    p = subprocess.run([args.assetc, "--assets", work, "--group", GROUP, "check"], capture_output=True, text=True,
                       timeout=60)
    c.check(p.returncode == 0, "the checker after new glyphs: exit %d %s" % (p.returncode, p.stderr))
    before = sorted(os.listdir(folder))
    for word, message in (("QU1T", 'not "1"'), ("É", "the intro's face has the letters A-Z")):
        rc, err = run(args.artgen, "--assets", work, "glyph", word)
        c.check(rc == 1 and message in err, "glyph %s: exit %d, %r" % (word, rc, err))
        c.check(sorted(os.listdir(folder)) == before, "glyph %s: wrote a file" % word)


def group(args, c):
    assets = fresh(args, "group")
    # The scratch group folder, given screens/ and glyphs/ of its own.
    for kind in ("screens", "glyphs"):
        os.makedirs(os.path.join(GROUP, kind), exist_ok=True)
    title = os.path.join(GROUP, "screens", "TitleScreen.screen")
    before = {n: open(os.path.join(assets, "screens", n), "rb").read() for n in os.listdir(os.path.join(assets, "screens"))}
    rc, err = run(args.artgen, "--assets", assets, "word", "TitleScreen", "2-10", "JUMP", "--font", "title")
    c.check(rc == 0 and os.path.exists(title), "a word into the group's title: exit %d: %s" % (rc, err))
    rc, err = run(args.artgen, "--assets", assets, "glyph", "Q")
    c.check(rc == 0 and os.path.exists(os.path.join(GROUP, "glyphs", "Q.glyph")), "the group's Q: exit %d: %s" % (rc, err))
    c.check(not os.path.exists(os.path.join(assets, "glyphs", "Q.glyph")), "the Q went into the assets")
    after = {n: open(os.path.join(assets, "screens", n), "rb").read() for n in os.listdir(os.path.join(assets, "screens"))}
    c.check(after == before, "the assets' screens changed")

    def lint():
        return subprocess.run([args.assetc, "--assets", assets, "--group", GROUP, "lint"], capture_output=True,
                              text=True, timeout=60)
    p = lint()
    c.check(p.returncode == 0, "lint on the group: exit %d\n%s" % (p.returncode, p.stdout))
    # The group's title is the one lint reads: a star on its first row is found.
    lines = open(title, encoding="utf-8").read().split("\n")
    at = lines.index("text") + 1
    lines[at] = lines[at][:40] + "*" + lines[at][41:]
    open(title, "w", encoding="utf-8").write("\n".join(lines))
    p = lint()
    c.check(p.returncode == 1 and "TitleScreen row 1 column 40: expected a blank cell" in p.stdout,
            "lint does not read the group's title:\n" + p.stdout)


CASES = {"ours": our_words, "others": other_words, "refusals": refusals, "group": group, "glyphs": glyphs}


def main():
    p = argparse.ArgumentParser()
    for option in ("--artgen", "--assetc", "--assets", "--group", "--out"):
        p.add_argument(option, required=True)
    p.add_argument("case", nargs="?", choices=sorted(CASES), help="one case; all of them unless given")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    return checks.run_parts(CASES, args.case, args)


if __name__ == "__main__":
    sys.exit(main())
