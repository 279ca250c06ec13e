#!/usr/bin/env python3
"""--door with a pseudo-terminal playing the caller: what the board's caller sees
and what the door leaves in --dir.

usage: test_door.py CASE --requester BIN --scripts DIR --out DIR
CASE: full (a whole request by key script), hangup (the caller types, then hangs
up), timeup (DOOR.SYS gives a few seconds), telnet (the socket DOOR32.SYS names)."""
import argparse, fcntl, os, select, shutil, socket, subprocess, sys, termios, time
from caller_screen import CallerScreen

TIMEOUT = 120  # seconds for anything the door is waited for; a loaded machine is slow
EXIT_CARRIER_LOST, EXIT_TIME_UP = 3, 4


def door32(path, comm=0, handle=0):
    with open(path, 'w', newline='') as f:
        f.write('\r\n'.join([str(comm), str(handle), '38400', 'Testboard 1.0', '1', 'Jo Tester', 'the tester',
                             '20', '30', '1', '1']) + '\r\n')


def door_sys(path, seconds):
    lines = [''] * 52
    lines[0], lines[1], lines[9], lines[17], lines[18], lines[35] = 'COM0:', '0', 'JO TESTER', str(seconds), '1', 'the tester'
    with open(path, 'w', newline='') as f:
        f.write('\r\n'.join(lines) + '\r\n')


class Caller:
    """The door on a pseudo-terminal (its controlling terminal, as a board gives
    it), or on a socket; everything it sends goes through a CallerScreen."""

    def __init__(self, argv, out, sock=None):
        self.screen = CallerScreen()
        self.raw = b''
        self.stderr = open(os.path.join(out, 'stderr.txt'), 'wb')
        if sock is None:
            self.fd, slave = os.openpty()

            def controlling():
                os.setsid()
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=self.stderr, preexec_fn=controlling)
            os.close(slave)
        else:
            ours, theirs = sock
            self.fd = ours.fileno()
            self.sock = ours
            self.stdout = open(os.path.join(out, 'stdout.txt'), 'wb')
            self.proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=self.stdout, stderr=self.stderr,
                                         pass_fds=(theirs.fileno(),))
            theirs.close()

    def pump(self, seconds):
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # EIO: the door has gone and its terminal with it
            return False
        if not data:
            return False
        self.raw += data
        self.screen.feed(data)
        return True

    def wait_for(self, what, predicate):
        end = time.time() + TIMEOUT
        while not predicate():
            if time.time() > end or not self.pump(0.1) and not predicate():
                sys.exit('the caller never saw %s; the screen:\n%s' % (what, '\n'.join(
                    self.screen.text(r) for r in range(25))))

    def type(self, data):
        for b in data:  # as a person types, not as a paste
            os.write(self.fd, bytes([b]))
            time.sleep(0.05)

    def end(self):
        """Reads to the end of the output; the door's exit code."""
        end = time.time() + TIMEOUT
        while self.pump(0.1) and time.time() < end:
            if self.proc.poll() is not None and not select.select([self.fd], [], [], 0.2)[0]:
                break
        return self.proc.wait(timeout=TIMEOUT)


def expect(cond, message):
    if not cond:
        sys.exit(message)


def blank_of(ch):
    return ch in (0x00, 0x20, 0xFF)


def same_picture(screen, text_memory):
    """The caller's cells against the headless run's text memory, character by
    character (control-range pictures go out as stand-ins, a blank may be a
    full block of a bright background)."""
    for r in range(25):
        for c in range(80):
            if (r, c) == (24, 79):
                continue  # never written: an ANSI-BBS terminal scrolls there
            ch, attr = text_memory[(r * 80 + c) * 2], text_memory[(r * 80 + c) * 2 + 1]
            got = screen.chars[r][c]
            if ch < 0x20 or ch == 0x7F or (attr & 0x0F) == (attr >> 4 & 7):
                continue
            if blank_of(ch):
                expect(got in (0x20, 0xDB), 'row %d column %d: %02Xh for a blank' % (r + 1, c + 1, got))
            else:
                expect(got == ch, 'row %d column %d: %02Xh, the PC shows %02Xh' % (r + 1, c + 1, got, ch))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('case', choices=['full', 'hangup', 'timeup', 'telnet'])
    ap.add_argument('--requester', required=True)
    ap.add_argument('--scripts', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    out = os.path.join(a.out, 'door-' + a.case)
    shutil.rmtree(out, ignore_errors=True)
    door_dir, ref_dir = os.path.join(out, 'door'), os.path.join(out, 'headless')
    os.makedirs(door_dir)
    os.makedirs(ref_dir)
    dropfile = os.path.join(out, 'DOOR32.SYS')
    door32(dropfile)

    if a.case == 'full':
        script = os.path.join(a.scripts, 'full.keys')
        subprocess.run([a.requester, '--headless', '--keys', script, '--dir', ref_dir, '--screen',
                        os.path.join(ref_dir, 'screen.bin')], check=True, timeout=TIMEOUT)
        caller = Caller([a.requester, '--door', dropfile, '--keys', script, '--dir', door_dir], out)
        code = caller.end()
        expect(code == 0, 'exit code %d' % code)
        want = open(os.path.join(ref_dir, 'YOURNAME.REQ'), 'rb').read()
        got = open(os.path.join(door_dir, 'YOURNAME.REQ'), 'rb').read()
        expect(got == want, 'YOURNAME.REQ differs from the headless runner\'s')
        same_picture(caller.screen, open(os.path.join(ref_dir, 'screen.bin'), 'rb').read())
        expect(b'\xe2\x94' not in caller.raw and b'\xe2\x96' not in caller.raw, 'UTF-8 box or block characters')
        expect(os.listdir(door_dir) == ['YOURNAME.REQ'], 'files in --dir: %s' % os.listdir(door_dir))
    elif a.case == 'hangup':
        caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir], out)
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        caller.type(b'dr frost\r')
        caller.wait_for('the handle typed', lambda: caller.screen.shows('dr frost'))
        os.close(caller.fd)  # the caller hangs up
        code = caller.proc.wait(timeout=TIMEOUT)
        expect(code == EXIT_CARRIER_LOST, 'exit code %d on a hang-up' % code)
        expect(os.listdir(door_dir) == [], 'files left: %s' % os.listdir(door_dir))
    elif a.case == 'timeup':
        door_sys(os.path.join(out, 'DOOR.SYS'), 8)
        caller = Caller([a.requester, '--door', os.path.join(out, 'DOOR.SYS'), '--dir', door_dir], out)
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        caller.type(b'dr frost')
        started = time.time()
        code = caller.end()
        expect(code == EXIT_TIME_UP, 'exit code %d when the time is up' % code)
        expect(caller.screen.shows('Sorry, the tester, your time on the board is up.'), 'no word to the caller')
        expect(os.listdir(door_dir) == [], 'files left: %s' % os.listdir(door_dir))
    else:
        ours, theirs = socket.socketpair()
        door32(dropfile, comm=2, handle=theirs.fileno())
        caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir], out, sock=(ours, theirs))
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        # Telnet commands in the caller's bytes (WILL ECHO, an escaped FFh) type nothing.
        caller.type(b'dr\xff\xfb\x01 fr\xff\xffost')
        caller.wait_for('the handle typed', lambda: caller.screen.shows('dr frost'))
        ours.close()
        code = caller.proc.wait(timeout=TIMEOUT)
        expect(code == EXIT_CARRIER_LOST, 'exit code %d when the socket closes' % code)
        caller.stdout.close()
        expect(os.path.getsize(os.path.join(out, 'stdout.txt')) == 0, 'the door wrote to standard output')
        expect(os.listdir(door_dir) == [], 'files left: %s' % os.listdir(door_dir))


if __name__ == '__main__':
    main()
