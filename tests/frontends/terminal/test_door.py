#!/usr/bin/env python3
"""--door with a pseudo-terminal playing the caller: what the board's caller sees
and what the door leaves in --dir.

usage: test_door.py CASE --apply BIN --requester BIN --apply-scripts DIR --scripts DIR --out DIR
CASE: full (a whole request by key script), hangup (the caller types, then hangs
up), timeup (DOOR.SYS gives a few seconds), telnet (the socket DOOR32.SYS names),
twocalls (two requests in turn), applicants (two applicants with one file name in
turn, the second hanging up at the title), links (names planted in --dir),
diskfull, stall (a caller who stops reading), flood (endless escape sequences),
dropfiles (a device, a FIFO), stdio-telnet (telnet behind a plain socket),
sighup (at once, twice)."""
import argparse, fcntl, glob, os, re, select, shutil, signal, socket, stat, subprocess, sys, termios, time
from caller_screen import CallerScreen

TIMEOUT = 120  # seconds for anything the door is waited for; a loaded machine is slow
EXIT_CARRIER_LOST, EXIT_TIME_UP, EXIT_USAGE = 3, 4, 2
LOG = 'calls.log'


def door32(path, comm=0, handle=0, node=1):
    with open(path, 'w', newline='') as f:
        f.write('\r\n'.join([str(comm), str(handle), '38400', 'Testboard 1.0', '1', 'Jo Tester', 'the tester',
                             '20', '30', '1', str(node)]) + '\r\n')


def door_sys(path, seconds, alias='the tester'):
    lines = [''] * 52
    lines[0], lines[1], lines[3], lines[9], lines[17], lines[18] = 'COM0:', '0', '2', 'JO TESTER', str(seconds), '1'
    with open(path, 'wb') as f:
        f.write(b'\r\n'.join(l.encode() for l in lines[:35]) + b'\r\n' + alias.encode('latin-1') + b'\r\n' +
                b'\r\n'.join(l.encode() for l in lines[36:]) + b'\r\n')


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
        elif sock in ('stdio', 'stdio-small'):  # inetd, socat: the socket is standard input and output
            ours, theirs = socket.socketpair()
            if sock == 'stdio-small':  # a line that holds little: a caller who stops reading is felt at once
                theirs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1024)
                ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1024)
            self.fd = ours.fileno()
            self.sock = ours
            self.proc = subprocess.Popen(argv, stdin=theirs, stdout=theirs, stderr=self.stderr)
            theirs.close()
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


def results(door_dir):
    """What the door handed the board: the files in --dir but the log, and the log's lines as fields."""
    names = sorted(n for n in os.listdir(door_dir) if n != LOG)
    lines = []
    if os.path.exists(os.path.join(door_dir, LOG)):
        lines = [l.split('\t') for l in open(os.path.join(door_dir, LOG), 'rb').read().decode().splitlines()]
    return names, lines


def expect_log(door_dir, calls):
    """Each call's line: a date, node, caller, program, exit code and the files kept."""
    _, lines = results(door_dir)
    expect(len(lines) == len(calls), 'the log has %d lines for %d calls: %s' % (len(lines), len(calls), lines))
    for fields, (node, caller, program, code, kept) in zip(lines, calls):
        expect(len(fields) == 6 and re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4}', fields[0]),
               'a log line: %s' % fields)
        expect(fields[1:] == [str(node), caller, program, str(code), kept], 'a log line: %s, not %s' %
               (fields[1:], [str(node), caller, program, str(code), kept]))


def expect_private(path):
    mode = stat.S_IMODE(os.stat(path).st_mode)
    expect(mode == 0o600, '%s is %o, not 600' % (os.path.basename(path), mode))


def cpu_seconds(pid):
    fields = open('/proc/%d/stat' % pid).read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def catches_sighup(pid):
    for line in open('/proc/%d/status' % pid):
        if line.startswith('SigCgt:'):
            return int(line.split()[1], 16) & (1 << (signal.SIGHUP - 1)) != 0
    return False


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


def request(a, out, door_dir, dropfile, name, extra=()):
    """A whole request by key script, as the caller on a pseudo-terminal makes it."""
    caller = Caller([a.requester, '--door', dropfile, '--keys', os.path.join(a.scripts, 'full.keys'),
                     '--dir', door_dir] + list(extra), os.path.join(out, name))
    return caller, caller.end()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('case', choices=['full', 'hangup', 'timeup', 'telnet', 'twocalls', 'applicants', 'links',
                                     'diskfull', 'stall', 'flood', 'dropfiles', 'stdio-telnet', 'sighup'])
    for o in ('--apply', '--requester', '--apply-scripts', '--scripts', '--out'):
        ap.add_argument(o, required=True)
    a = ap.parse_args()
    out = os.path.join(a.out, 'door-' + a.case)
    shutil.rmtree(out, ignore_errors=True)
    door_dir, ref_dir = os.path.join(out, 'door'), os.path.join(out, 'headless')
    os.makedirs(door_dir)
    os.makedirs(ref_dir)
    for d in ('first', 'second', 'third'):
        os.makedirs(os.path.join(out, d))
    dropfile = os.path.join(out, 'DOOR32.SYS')
    door32(dropfile)
    script = os.path.join(a.scripts, 'full.keys')
    reference = lambda: open(os.path.join(ref_dir, 'YOURNAME.REQ'), 'rb').read()
    if a.case in ('full', 'twocalls', 'links'):
        subprocess.run([a.requester, '--headless', '--keys', script, '--dir', ref_dir, '--screen',
                        os.path.join(ref_dir, 'screen.bin')], check=True, timeout=TIMEOUT)

    if a.case == 'full':
        caller = Caller([a.requester, '--door', dropfile, '--keys', script, '--dir', door_dir], out)
        code = caller.end()
        expect(code == 0, 'exit code %d' % code)
        got = open(os.path.join(door_dir, 'YOURNAME.REQ'), 'rb').read()
        expect(got == reference(), 'YOURNAME.REQ differs from the headless runner\'s')
        same_picture(caller.screen, open(os.path.join(ref_dir, 'screen.bin'), 'rb').read())
        expect(b'\xe2\x94' not in caller.raw and b'\xe2\x96' not in caller.raw, 'UTF-8 box or block characters')
        expect(sorted(os.listdir(door_dir)) == sorted([LOG, 'YOURNAME.REQ']), 'files in --dir: %s' % os.listdir(door_dir))
        expect_private(os.path.join(door_dir, 'YOURNAME.REQ'))
        expect_private(os.path.join(door_dir, LOG))
        expect_log(door_dir, [(1, 'the tester', 'REQUESTR', 0, 'YOURNAME.REQ')])
    elif a.case == 'hangup':
        caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir], out)
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        caller.type(b'dr frost\r')
        caller.wait_for('the handle typed', lambda: caller.screen.shows('dr frost'))
        os.close(caller.fd)  # the caller hangs up
        code = caller.proc.wait(timeout=TIMEOUT)
        expect(code == EXIT_CARRIER_LOST, 'exit code %d on a hang-up' % code)
        expect(os.listdir(door_dir) == [LOG], 'files left: %s' % os.listdir(door_dir))
        expect_log(door_dir, [(1, 'the tester', 'REQUESTR', 3, '-')])
    elif a.case == 'timeup':
        # A name with code page 437 letters in the C1 range: 9Bh would be CSI to an 8-bit terminal.
        door_sys(os.path.join(out, 'DOOR.SYS'), 8, alias='the t\x9bster \x81')
        caller = Caller([a.requester, '--door', os.path.join(out, 'DOOR.SYS'), '--dir', door_dir], out)
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        caller.type(b'dr frost')
        code = caller.end()
        expect(code == EXIT_TIME_UP, 'exit code %d when the time is up' % code)
        expect(caller.screen.shows('Sorry, the tcster u, your time on the board is up.'), 'no word to the caller')
        farewell = caller.raw[caller.raw.rindex(b'Sorry'):]
        expect(not re.search(rb'[\x80-\x9f]', farewell), 'C1 bytes to the caller: %r' % farewell)
        expect(os.listdir(door_dir) == [LOG], 'files left: %s' % os.listdir(door_dir))
        expect_log(door_dir, [(2, 'the tcster u', 'REQUESTR', 4, '-')])
    elif a.case == 'telnet':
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
        expect(os.listdir(door_dir) == [LOG], 'files left: %s' % os.listdir(door_dir))
    elif a.case == 'twocalls':
        # One node, two callers in turn: each keeps a request, neither replaces the other's.
        for i, name in enumerate(('first', 'second')):
            door32(dropfile, node=7)
            _, code = request(a, out, door_dir, dropfile, name)
            expect(code == 0, 'exit code %d, call %d' % (code, i + 1))
        names, _ = results(door_dir)
        expect(names == ['YOURNAME-2.REQ', 'YOURNAME.REQ'], 'files in --dir: %s' % names)
        for n in names:
            expect(open(os.path.join(door_dir, n), 'rb').read() == reference(), '%s is not the request' % n)
            expect_private(os.path.join(door_dir, n))
        expect_log(door_dir, [(7, 'the tester', 'REQUESTR', 0, 'YOURNAME.REQ'),
                              (7, 'the tester', 'REQUESTR', 0, 'YOURNAME-2.REQ')])
        expect(not glob.glob(os.path.join(door_dir, '.*')), 'a call\'s folder is left')
    elif a.case == 'applicants':
        # Crusader1 applies and quits; Crusader2 applies and hangs up at the title.
        # Both forms are CRUSADER.FRM to apply; both are kept.
        typical = open(os.path.join(a.apply_scripts, 'typical.keys')).read()
        for i, alias in enumerate(('Crusader1', 'Crusader2')):
            keys = os.path.join(out, alias + '.keys')
            text = typical.replace('type the tester', 'type ' + alias)
            if i == 1:
                text = text[:text.rindex('key Esc')]  # no quit: the title stays up
            open(keys, 'w').write(text)
            caller = Caller([a.apply, '--door', dropfile, '--keys', keys, '--dir', door_dir],
                            os.path.join(out, ('first', 'second')[i]))
            if i == 0:
                code = caller.end()
                expect(code == 0, 'exit code %d' % code)
                expect(caller.screen.shows("Now upload CRUSADER.FRM 2 one of our hq's!"), 'the farewell')
            else:
                caller.wait_for('the form written', lambda: glob.glob(os.path.join(door_dir, '.call-*', 'CRUSADER.FRM')))
                time.sleep(2)  # the role menu fades, the title comes back
                os.close(caller.fd)
                code = caller.proc.wait(timeout=TIMEOUT)
                expect(code == EXIT_CARRIER_LOST, 'exit code %d on a hang-up' % code)
        names, _ = results(door_dir)
        expect(names == ['CRUSADER-2.FRM', 'CRUSADER.FRM'], 'files in --dir: %s' % names)
        for n, alias in (('CRUSADER.FRM', b'Crusader1'), ('CRUSADER-2.FRM', b'Crusader2')):
            expect(alias in open(os.path.join(door_dir, n), 'rb').read(), '%s is not %s\'s' % (n, alias))
        expect_log(door_dir, [(1, 'the tester', 'APPLY', 0, 'CRUSADER.FRM'),
                              (1, 'the tester', 'APPLY', 3, 'CRUSADER-2.FRM')])
    elif a.case == 'links':
        # A hard link planted in --dir under the result's name: the door passes it by,
        # and with --overwrite (the program writes into --dir) DOS refuses to write through it.
        victim = os.path.join(out, 'victim')
        open(victim, 'w').write('keep')
        os.link(victim, os.path.join(door_dir, 'YOURNAME.REQ'))
        _, code = request(a, out, door_dir, dropfile, 'first')
        expect(code == 0, 'exit code %d' % code)
        expect(open(os.path.join(door_dir, 'YOURNAME-2.REQ'), 'rb').read() == reference(), 'no request kept')
        _, code = request(a, out, door_dir, dropfile, 'second', ['--overwrite'])
        # The requester's end when its file cannot be made: DOS's access denied, as for a read-only file.
        expect(code == 5, 'exit code %d with --overwrite' % code)
        expect(open(victim).read() == 'keep', 'the linked file was written through')
        expect(results(door_dir)[0] == ['YOURNAME-2.REQ', 'YOURNAME.REQ'], 'files: %s' % os.listdir(door_dir))
        expect_log(door_dir, [(1, 'the tester', 'REQUESTR', 0, 'YOURNAME-2.REQ'),
                              (1, 'the tester', 'REQUESTR', 5, '-')])
        # --overwrite as a PC would: the request over the previous one of its name.
        os.unlink(os.path.join(door_dir, 'YOURNAME.REQ'))
        _, code = request(a, out, door_dir, dropfile, 'third', ['--overwrite'])
        expect(code == 0 and open(os.path.join(door_dir, 'YOURNAME.REQ'), 'rb').read() == reference(),
               'no request written in place with --overwrite')
    elif a.case == 'diskfull':
        # The disk takes nothing, or part of the request: the program reports it, nothing is kept.
        for i, free in enumerate(('0', '300')):
            _, code = request(a, out, door_dir, dropfile, ('first', 'second')[i], ['--disk-free', free])
            expect(code != 0, 'exit code 0 on a full disk')
            expect(results(door_dir)[0] == [], '--disk-free %s: files kept: %s' % (free, results(door_dir)[0]))
            expect(results(door_dir)[1][-1][5] == '-', 'the log keeps a file: %s' % results(door_dir)[1][-1])
    elif a.case == 'stall':
        # A caller who stops reading in the info pager and holds End and Home: the
        # door waits no longer than the caller's time (and a second for the word),
        # then ends with 4; a second such caller is hung up on by the board, twice.
        for name, hangup in (('first', False), ('second', True)):
            door_sys(os.path.join(out, 'DOOR.SYS'), 12)
            keys = os.path.join(out, 'info.keys')
            open(keys, 'w').write('hold Esc 200\nwait 200\nkey Enter\n')
            started = time.time()
            caller = Caller([a.apply, '--door', os.path.join(out, 'DOOR.SYS'), '--keys', keys, '--dir', door_dir],
                            os.path.join(out, name), sock='stdio-small')
            caller.wait_for('the info pager', lambda: caller.screen.shows('top and bottom'))
            # From here on the caller reads nothing.
            caller.sock.setblocking(False)
            hung_up = None
            while caller.proc.poll() is None and time.time() - started < 60:
                try:
                    caller.sock.send(b'\x1b[F\x1b[H')
                except BlockingIOError:
                    pass
                if hangup and hung_up is None and time.time() - started > 6:
                    hung_up = time.time()
                    caller.proc.send_signal(signal.SIGHUP)
                    time.sleep(0.2)
                    if caller.proc.poll() is None:
                        caller.proc.send_signal(signal.SIGHUP)
                time.sleep(0.05)
            code = caller.proc.wait(timeout=TIMEOUT)
            took = time.time() - (hung_up or started)
            print('%s: exit code %d after %.2f s' % (name, code, took))
            if hangup:
                expect(code == EXIT_CARRIER_LOST, 'exit code %d on SIGHUP to a stalled door' % code)
                expect(took < 1.0, 'the stalled door took %.1f s to end on SIGHUP' % took)
            else:
                expect(code == EXIT_TIME_UP, 'exit code %d when a stalled caller\'s time is up' % code)
                expect(took < 12 + 5, 'the stalled door ended %.1f s after its start (12 s of time)' % took)
    elif a.case == 'flood':
        # 8 s of endless escape sequences cost the door less than a second of CPU,
        # type nothing, and the form still takes keys after them.
        caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir], out)
        caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
        flood = (b'\x1b[' + b'1' * 16000) * 4
        os.set_blocking(caller.fd, False)
        before, started = cpu_seconds(caller.proc.pid), time.time()
        sent = 0
        while time.time() - started < 8:
            try:
                sent += os.write(caller.fd, flood[sent % len(flood):])
            except BlockingIOError:
                pass
            caller.pump(0.01)
        used = cpu_seconds(caller.proc.pid) - before
        expect(sent > 100000, 'only %d bytes went to the door' % sent)
        expect(used < 1.0, '%.2f s of CPU for 8 s of escape sequences (%d bytes)' % (used, sent))
        os.set_blocking(caller.fd, True)
        caller.type(b'A\r')  # the final byte of the last sequence; then a key of its own
        caller.type(b'dr frost')
        caller.wait_for('the handle typed', lambda: caller.screen.shows('dr frost'))
        expect(not caller.screen.shows('111'), 'the sequences typed digits')
        os.close(caller.fd)
        caller.proc.wait(timeout=TIMEOUT)
    elif a.case == 'dropfiles':
        # A device or a FIFO as the dropfile: refused at once, nothing made in --dir.
        fifo = os.path.join(out, 'FIFO.SYS')
        os.mkfifo(fifo)
        for path in ('/dev/zero', fifo):
            started = time.time()
            p = subprocess.run([a.requester, '--door', path, '--dir', door_dir], stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=TIMEOUT)
            expect(p.returncode == EXIT_USAGE, '%s: exit code %d' % (path, p.returncode))
            expect(time.time() - started < 5, '%s: %.1f s to refuse' % (path, time.time() - started))
            expect(b'not a regular file' in p.stderr, '%s: %r' % (path, p.stderr))
        expect(os.listdir(door_dir) == [], 'files made: %s' % os.listdir(door_dir))
    elif a.case == 'stdio-telnet':
        # Behind a plain socket the client's routine IAC DO SGA is no Ctrl-Break:
        # --telnet, or comm type 2 with no socket passed on, filters telnet on standard I/O.
        for name, extra, comm in (('first', ['--telnet'], 0), ('second', [], 2)):
            door32(dropfile, comm=comm, handle=0)
            caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir] + extra, os.path.join(out, name),
                            sock='stdio')
            caller.type(b'\xff\xfd\x03\xff\xfb\x18\xff\xfa\x18\x00xterm\xff\xf0')
            caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
            caller.type(b'dr\xff\xfd\x03 frost\xff\xff')
            caller.wait_for('the handle typed', lambda: caller.screen.shows('dr frost'))
            expect(caller.proc.poll() is None, 'the door ended: %s' % caller.proc.returncode)
            caller.sock.close()
            code = caller.proc.wait(timeout=TIMEOUT)
            expect(code == EXIT_CARRIER_LOST, '%s: exit code %d when the socket closes' % (name, code))
    else:
        # SIGHUP as soon as the door catches it (before it reads its dropfile), and
        # twice: 3 each time. (Twice while it is stuck on a full line: the stall case.)
        for name, twice, wait_form in (('first', False, False), ('second', True, False), ('third', True, True)):
            caller = Caller([a.requester, '--door', dropfile, '--dir', door_dir], os.path.join(out, name))
            if wait_form:
                caller.wait_for('the form', lambda: caller.screen.shows('handle:'))
            else:
                end = time.time() + TIMEOUT
                while not catches_sighup(caller.proc.pid) and time.time() < end:
                    time.sleep(0.001)
            caller.proc.send_signal(signal.SIGHUP)
            if twice:
                caller.proc.send_signal(signal.SIGHUP)
            code = caller.proc.wait(timeout=TIMEOUT)
            expect(code == EXIT_CARRIER_LOST, '%s: exit code %d on SIGHUP' % (name, code))


if __name__ == '__main__':
    main()
