#!/usr/bin/env python3
"""Start-up of APPLY.EXE and REQUESTR.EXE in DOSBox.

  cga      the check refuses the machine: message 4 at the cursor in light grey on
           the background found there, a line break, the cursor shown again,
           exit code 0;
  hercules the same on a monochrome card, which stays in mode 07h: the message is
           read from its text memory at B000h, where the user sees it;
  svga_s3  the melt leaves text memory 0..7999 blank (20h, 07h) when the program
           goes on to its next screen; the program is then left with its own keys
           and ends with exit code 0.
Both: the vectors 08h 09h 1Bh 1Ch 23h are as before the run. The message is the
one the host program shows on a PC without a VGA.

usage: test_startup.py PROGRAM MACHINE --host HOST_PROGRAM [--modesnap MODESNAP.COM] [--out DIR]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

SHOWN_CURSOR = 0x0304   # ShowCursor's shape: the program hid the cursor before the check

# The scene before the run: DOS commands, the row the cursor is then on, and the
# attribute under it. The blue one shows that the message keeps the background.
SCENES = [
    ("dosbox prompt", (), None, 0x07),
    ("yellow on blue", ("@echo off", "echo \x1b[1;33;44m\x1b[2J"), 1, 0x1E),
]


class Check:
    def __init__(self, name):
        self.name = name
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAIL [%s] %s" % (self.name, what))


def ended_well(report):
    return report.rc == 0 and report.end_type == 0


def row_bytes(report, row, part):
    line = report.text[row * 160:(row + 1) * 160]
    return bytes(line[part::2])


def host_message(host):
    """The last row the host program leaves on a PC without a VGA: its message."""
    with tempfile.TemporaryDirectory() as folder:
        screen = os.path.join(folder, "screen.bin")
        subprocess.run([host, "--headless", "--keys", os.devnull, "--machine", "novga",
                        "--dir", folder, "--screen", screen], check=True, stdout=subprocess.DEVNULL)
        text = open(screen, "rb").read()
    rows = [text[y * 160:(y + 1) * 160:2].rstrip(b" \0") for y in range(25)]
    return [row for row in rows if row][-1]


def check_refusal(program, args):
    MESSAGE = host_message(args.host)
    failures = []
    for number, (scene, prelude, cursor_row, attr_under) in enumerate(SCENES):
        c = Check("%s %s, %s" % (program, args.machine, scene))
        out = os.path.join(args.out, "%s-%d" % (args.machine, number))
        with harness.Session(program, machine=args.machine, exe_dir=args.dos_dir,
                             timeout=args.timeout, keep=out, prelude=prelude) as s:
            r = s.wait_exit()
            print("%s: %.1f s, %s" % (c.name, s.seconds, r.raw.strip().replace("\r\n", "; ")))
        c.expect(ended_well(r), "ended with %r, not exit code 0" % r.raw.split("\r\n")[0])
        c.expect(r.vectors_changed == [], "vectors changed: %s" % r.vectors_changed)
        if cursor_row is None:
            # The row after our own command line is where the cursor stood.
            command = b"PCRUN RES " + program.encode()
            rows = [y for y in range(25) if command in row_bytes(r, y, 0)]
            c.expect(rows != [], "no command line on the screen")
            cursor_row = rows[-1] + 1 if rows else 0
        chars, attrs = row_bytes(r, cursor_row, 0), row_bytes(r, cursor_row, 1)
        n = len(MESSAGE)
        c.expect(chars[:n] == MESSAGE, "row %d holds %r" % (cursor_row + 1, chars.rstrip()))
        want = (attr_under & 0x70) | 0x07
        bad = [x + 1 for x in range(n) if attrs[x] != want]
        c.expect(bad == [], "attribute not %02Xh in columns %s" % (want, bad))
        c.expect(chars[n:] == b" " * (80 - n) and attrs[n:] == bytes([attr_under]) * (80 - n),
                 "the rest of the message row changed")
        shown = sum(row_bytes(r, y, 0).count(MESSAGE) for y in range(25))
        c.expect(shown == 1, "message shown %d times" % shown)
        c.expect(r.cursor == (1, cursor_row + 2),
                 "cursor at %s after the run, not at the start of the next row" % (r.cursor,))
        c.expect(r.cursor_shape == SHOWN_CURSOR, "the cursor's shape is %04Xh, not %04Xh (shown)"
                 % (r.cursor_shape, SHOWN_CURSOR))
        failures += c.failures
    return failures


def check_melt(program, args):
    c = Check("%s svga_s3" % program)
    with harness.Session(program, machine="svga_s3", exe_dir=args.dos_dir,
                         timeout=args.timeout, keep=os.path.join(args.out, "vga"),
                         snap=args.modesnap) as s:
        s.wait_program()
        s.play_until_exit(harness.parse_script(harness.WAY_OUT[program]))
        r = s.wait_exit()
        melt = s.read("MELT")
        print("%s: %.1f s, %s" % (c.name, s.seconds, r.raw.strip().replace("\r\n", "; ")))
    c.expect(ended_well(r), "ended with %r, not exit code 0" % r.raw.split("\r\n")[0])
    c.expect(r.vectors_changed == [], "vectors changed: %s" % r.vectors_changed)
    c.expect(len(melt) == 8000, "no mode set after the melt (%d bytes kept)" % len(melt))
    if len(melt) == 8000:
        bad = [p for p in range(0, 8000, 2) if melt[p] != 0x20 or melt[p + 1] != 0x07]
        c.expect(bad == [], "%d cells not blank after the melt, the first at offset %d: "
                 "%02Xh %02Xh" % (len(bad), bad[0], melt[bad[0]], melt[bad[0] + 1]) if bad else "")
    return c.failures


def main():
    p = harness.arguments(timeout=240)
    p.add_argument("program", choices=harness.PROGRAMS)
    p.add_argument("machine", choices=("cga", "hercules", "svga_s3"))
    p.add_argument("--modesnap")
    p.add_argument("--host", required=True, help="the host build of the same program")
    args = p.parse_args()
    args.out = os.path.join(os.path.abspath(args.out), "%s-%s" % (args.program, args.machine))
    harness.require_executables(args.dos_dir, (args.program, "PCRUN.EXE"))
    if args.machine in ("cga", "hercules"):
        failures = check_refusal(args.program, args)
    else:
        if not args.modesnap or not os.path.isfile(args.modesnap):
            print("FAIL: MODESNAP.COM not found: %s" % args.modesnap)
            return 1
        failures = check_melt(args.program, args)
    print("session files in", args.out)
    return 1 if failures else 0


if __name__ == "__main__":
    harness.run_case(main)
