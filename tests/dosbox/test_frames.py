#!/usr/bin/env python3
"""Frame by frame: for the same keys, the host's frames are DOSBox's frames.

DOSBox's video capture of a session against the host runner's shot at every
frame of the same key script (frames.py): for each case, the host's sequence of
distinct pictures must stand in DOSBox's, picture for picture.

  apply      the melt of a screen full of text; the first letter of the logo
             intro flaring; the title fading in (its top eight rows and bottom
             row: the level bars below move with the song, which the two PCs
             play at their own times); the info pager opening, one row down, one
             up, a PgDn, End, and Esc
  requester  the panel rising with its question on Esc, and sinking on N

A key reaches DOSBox at any scan line, the host's at the retrace edge. Where
that shows (a key that writes the preset row scan at once: Up, PgDn, End), the
host runs the script a second time with its keys in mid-frame, and DOSBox's
pictures must be those of one of the two runs, key by key.

usage: test_frames.py apply|requester --host PROGRAM [--dos-dir DIR] [--out DIR]
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frames  # noqa: E402
import harness  # noqa: E402
from frames import LOGO, TEXT, View  # noqa: E402
from test_apply import wait_prompt  # noqa: E402

MID_FRAME = 224   # scan lines after the retrace edge: display line 187
RUNS = ("the host's keys at the retrace edge", "the host's keys in mid-frame")

FULL = View("the whole screen", TEXT, blink=True)
# The title's rows without the level bars (0-based text rows 0..7 and 24).
TITLE_QUIET = View("the title's quiet rows", TEXT, rows=list(range(0, 128)) + list(range(384, 400)))
# The first letter of the logo, S at x 0: its glyph fills x 2..31, y 85..114.
FIRST_LETTER = View("the logo's first letter", LOGO, box=(0, 80, 33, 120))

# A screen full of text for the melt: every cell but the last, so that typing it
# does not scroll; DOS leaves the cursor in the last cell.
FULL_TEXT = "".join("%-80s" % ("%02d " % row + "The DOS screen melts away, column by column. " * 2)[:80]
                    for row in range(25))[:1999]

APPLY_SCRIPT = """\
wait 1100     # the logo intro at its prompt (DOSBox: until the prompt is seen)
key Space
wait 200      # the title fades in
key Enter     # the info pager: white, the page fades in, the panel rises
wait 250
key Down
wait 100
key Up
wait 100
key PgDn
wait 100
key End
wait 100
key Esc       # the panel sinks, the pager fades out, the title fades in
wait 250
key Esc       # the farewell
wait 300
"""

REQUESTER_SCRIPT = """\
wait 420      # the melt; the form fades in
key Esc       # the panel rises: abort?
wait 100
key n         # no: it sinks
wait 100
key Esc
wait 100
key y
wait 100
"""


def run_host(host, script, out, name, extra=()):
    """The host runner on the script; returns {frame: shot}."""
    d = os.path.join(out, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    with open(os.path.join(d, "session.keys"), "w") as f:
        f.write(script)
    run = subprocess.run([os.path.abspath(host), "--headless", "--keys", "session.keys", "--dir", ".",
                          "--max-frames", "20000"] + list(extra),
                         cwd=d, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise harness.Failure("the host runner (%s) ended with %d\n%s" % (name, run.returncode, run.stderr))
    return frames.shots_by_frame(d)


def host_sequence(view, shots, window):
    paths = [shots[f] for f in window if f in shots]
    return frames.distinct(view, frames.shot_pictures(paths))


class Case:
    """A view, the host frames that make the case, and whether a key's scan line
    shows in it."""

    def __init__(self, name, view, window, key_line_shows=False):
        self.name, self.view, self.window, self.key_line_shows = name, view, window, key_line_shows


def check(cases, runs, dosbox, out):
    """Each case's host sequence (of one of the runs) in DOSBox's, in order and
    each after the one before in the same view; returns the failures."""
    failures, at = [], {}
    for case in cases:
        seqs = [host_sequence(case.view, shots, case.window) for shots in
                (runs if case.key_line_shows else runs[:1])]
        haystack = dosbox[case.view.name]
        found, best = None, (-1, None, seqs[0])
        for run, seq in zip(RUNS, seqs):
            pos, (k, tried) = frames.find(case.view, seq, haystack, at.get(case.view.name, 0))
            if pos is not None:
                found = (pos, seq, run)
                break
            if k > best[0]:
                best = (k, tried, seq)
        lengths = "/".join(str(len(s)) for s in seqs)
        if found is None:
            k, pos, seq = best
            where = os.path.join(out, "differ-" + case.name.replace(" ", "-").replace(":", ""))
            os.makedirs(where, exist_ok=True)
            frames.write_png(case.view, seq[min(max(k, 0), len(seq) - 1)], os.path.join(where, "host.png"))
            if pos is not None and pos + k < len(haystack):
                frames.write_png(case.view, haystack[pos + k], os.path.join(where, "dosbox.png"))
            failures.append("%s: the host's %s distinct pictures are not in DOSBox's %d; the best "
                            "match holds %d of them, from DOSBox's picture %s (pictures in %s)"
                            % (case.name, lengths, len(haystack), max(k, 0), pos, where))
            continue
        pos, seq, run = found
        at[case.view.name] = pos + len(seq) - 1
        print("%s: %s distinct pictures on the host, the same in DOSBox from its picture %d%s"
              % (case.name, lengths, pos, " (%s)" % run if case.key_line_shows else ""))
        if len(seq) < 3:
            failures.append("%s: only %d distinct pictures: the case shows nothing moving"
                            % (case.name, len(seq)))
    return failures


def dosbox_sequences(session, views):
    """DOSBox's distinct pictures per view, over all the capture's files."""
    seqs = {v.name: frames.Distinct(v) for v in views}
    for path in frames.captured_videos(session):
        for size, data in frames.video_pictures(path):
            for v in views:
                seqs[v.name].add(v.of(size, data))
    return seqs


def second_esc(steps):
    """The index of the second `key Esc` among the steps."""
    return [i for i, (op, arg, _) in enumerate(steps) if op == "key" and arg == "Esc"][1]


def capture_until(s, steps, stop, program, views):
    """Plays the steps before `stop` with DOSBox's capture running and the rest
    without; lets the program end; returns DOSBox's distinct pictures per view."""
    s.play(steps[:stop])
    frames.capture_off(s)
    s.play(steps[stop:])
    s.play_until_exit(harness.parse_script(harness.WAY_OUT[program]))
    s.wait_exit()
    return dosbox_sequences(s, views)


def apply_case(args, out):
    steps, _ = frames.key_frames(APPLY_SCRIPT)
    space, enter, down, up, pgdn, end_key, esc, _ = [f for f, op, _ in steps if op == "key"]
    cases = [
        Case("the melt", FULL, range(1, 300)),
        Case("the first letter", FIRST_LETTER, range(1, 300)),
        Case("the title fading in", TITLE_QUIET, range(space, enter)),
        Case("the pager opening", FULL, range(enter + 66, down)),
        Case("Down", FULL, range(down, up), True),
        Case("Up", FULL, range(up, pgdn), True),
        Case("PgDn", FULL, range(pgdn, end_key), True),
        Case("End", FULL, range(end_key, esc), True),
        Case("Esc", FULL, range(esc, esc + 16 + 64 + 8), True),
    ]
    screen = os.path.join(out, "FULL.BIN")
    with open(screen, "wb") as f:
        f.write(b"".join(bytes((ord(c), 0x07)) for c in FULL_TEXT.ljust(2000)))
    text = os.path.join(out, "FULL.TXT")
    with open(text, "wb") as f:
        f.write(FULL_TEXT.encode("ascii"))
    wanted = [f for c in cases for f in c.window]
    script = frames.with_shots(APPLY_SCRIPT, wanted)
    pager = [f for c in cases if c.key_line_shows for f in c.window]
    runs = [run_host(args.host, script, out, "host", ("--start-screen", screen)),
            run_host(args.host, frames.with_shots(APPLY_SCRIPT, pager), out, "host-mid-frame",
                     ("--start-screen", screen, "--key-line", str(MID_FRAME)))]

    play = harness.parse_script(APPLY_SCRIPT)
    # The screen filled, WAITKEY holds DOS until the capture runs: typed while a
    # frame is drawn, the screen would show whole in no frame before the melt.
    with harness.Session("APPLY.EXE", exe_dir=args.dos_dir, timeout=args.timeout,
                         extra_files=(text, args.waitkey),
                         prelude=("@echo off", "cls", "type FULL.TXT", "WAITKEY"),
                         keep=os.path.join(out, "dosbox")) as s:
        s.wait_window()
        frames.capture_on(s)
        s.send("keydown", "Space")
        time.sleep(0.05)
        s.send("keyup", "Space")
        if not s.wait_program():
            raise harness.Failure("the program ended at once")
        s.wait_picture("the logo intro", lambda w, h, k: (w, h) == LOGO)
        wait_prompt(s)
        # The script from the prompt's key on; the capture ends before the farewell.
        dosbox = capture_until(s, play[1:], second_esc(play[1:]), "APPLY.EXE",
                               (FULL, TITLE_QUIET, FIRST_LETTER))
    return check(cases, runs, dosbox, out)


def requester_case(args, out):
    steps, _ = frames.key_frames(REQUESTER_SCRIPT)
    keys = [f for f, op, _ in steps if op == "key"]
    esc, no = keys[0], keys[1]
    cases = [
        Case("Esc: the panel rises", FULL, range(esc - 5, no), True),
        Case("N: the panel sinks", FULL, range(no, no + 60), True),
    ]
    wanted = [f for c in cases for f in c.window]
    script = frames.with_shots(REQUESTER_SCRIPT, wanted)
    runs = [run_host(args.host, script, out, "host"),
            run_host(args.host, script, out, "host-mid-frame", ("--key-line", str(MID_FRAME)))]
    play = harness.parse_script(REQUESTER_SCRIPT)
    with harness.Session("REQUESTR.EXE", exe_dir=args.dos_dir, timeout=args.timeout,
                         keep=os.path.join(out, "dosbox")) as s:
        if not s.wait_program():
            raise harness.Failure("the program ended at once")
        s.play(play[:1])
        frames.capture_on(s)
        dosbox = capture_until(s, play[1:], second_esc(play[1:]), "REQUESTR.EXE", (FULL,))
    return check(cases, runs, dosbox, out)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("case", choices=("apply", "requester"))
    p.add_argument("--host", required=True, help="the host build of the program")
    p.add_argument("--dos-dir", default=harness.dos_build_dir())
    p.add_argument("--out", default="dosbox-results")
    p.add_argument("--timeout", type=int, default=300)
    p.add_argument("--waitkey", help="apply: WAITKEY.COM, which holds DOS until the capture runs")
    args = p.parse_args()
    program = "APPLY.EXE" if args.case == "apply" else "REQUESTR.EXE"
    harness.require_executables(args.dos_dir, (program, "PCRUN.EXE"))
    if args.case == "apply" and not (args.waitkey and os.path.isfile(args.waitkey)):
        p.error("apply needs --waitkey WAITKEY.COM")
    out = os.path.join(os.path.abspath(args.out), "frames-" + args.case)
    os.makedirs(out, exist_ok=True)
    started = time.monotonic()
    # A key reaches DOSBox at whatever scan line xdotool's event lands on, and on a
    # busy machine at lines neither host run plays; such a run is played once more.
    # The host's pictures must still be in DOSBox's: a wrong frame fails both.
    for attempt in range(2):
        failures = (apply_case if args.case == "apply" else requester_case)(args, out)
        if not failures:
            break
        if attempt == 0:
            print("once more, after: " + "; ".join(failures))
    print("%.0f s; pictures in %s" % (time.monotonic() - started, out))
    return harness.report(failures)


if __name__ == "__main__":
    harness.run_case(main)
