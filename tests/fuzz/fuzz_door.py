#!/usr/bin/env python3
"""The door as a hostile caller meets it: random chunks (bytes, escape sequences
whole, cut and endless, telnet commands, keys, text) over a pseudo-terminal, the
telnet socket a DOOR32.SYS names and a plain socket on standard I/O with
--telnet; readers that stall; calls that end by a hang-up, SIGHUP (once or
twice), SIGTERM, the caller's time or the program itself.

After each call: an exit code the door can give, no sanitizer report, and in
--dir only whole result files under names that replace none, one more log line
naming them and no call folder left behind. Each call has a seed of its own; a
finding is kept in OUT with the command that runs that call alone again.

usage: fuzz_door.py --apply BIN --requester BIN --seed N --count N --out DIR [--jobs N]"""
import argparse, os, random, re, select, shlex, shutil, signal, socket, subprocess, sys, threading, time

TIMEOUT = 90        # a call still running this long after its end was asked for is a finding
SANITIZER = re.compile(rb'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:')
EXITS = {'apply': {0, 3, 4, 143}, 'requester': {0, 3, 4, 143, 255}}
LOG = 'calls.log'


# ---- what the caller sends ------------------------------------------------------------
def chunk(rng):
    kind = rng.choices(['bytes', 'csi', 'cut', 'endless', 'telnet', 'keys', 'text', 'lines'],
                       [3, 3, 2, 1, 2, 4, 3, 1])[0]
    if kind == 'bytes':
        return bytes(rng.randrange(256) for _ in range(rng.randint(1, 64)))
    if kind == 'csi':
        params = ';'.join(str(rng.randrange(10 ** rng.randint(1, 4))) for _ in range(rng.randint(0, 3)))
        return b'\x1b[' + params.encode() + bytes([rng.randrange(0x40, 0x7F)])
    if kind == 'cut':
        return rng.choice([b'\x1b', b'\x1b[', b'\x1b[1;', b'\x1bO', b'\x1b[5'])
    if kind == 'endless':
        return b'\x1b[' + bytes(rng.choice(b'0123456789;?') for _ in range(rng.randint(33, 20000)))
    if kind == 'telnet':
        cmd = rng.choice([0xFB, 0xFC, 0xFD, 0xFE, 0xF1, 0xF3, 0xF4, 0xFF, 0xFA])
        if cmd == 0xFA:
            return b'\xff\xfa' + bytes(rng.randrange(256) for _ in range(rng.randint(0, 40))) + b'\xff\xf0'
        return bytes([0xFF, cmd, rng.randrange(256)])
    if kind == 'keys':
        keys = [b'\x1b[A', b'\x1b[B', b'\x1b[C', b'\x1b[D', b'\x1b[H', b'\x1b[F', b'\x1b[5~', b'\x1b[6~',
                b'\r', b'\r\n', b'\r\x00', b'\t', b'\x7f', b'\x08', b'\x1bOA', b'\x1b[K', b' ', b'y', b'n', b'\x1a']
        if rng.random() < 0.05:
            keys.append(b'\x03')  # Ctrl+C: the requester's Ctrl-Break
        return b''.join(rng.choice(keys) for _ in range(rng.randint(1, 8)))
    if kind == 'text':
        return bytes(rng.randrange(0x20, 0x7F) for _ in range(rng.randint(1, 40)))
    return b'\r\n' * rng.randint(1, 30)


# ---- one call -----------------------------------------------------------------------------
def dropfile(rng, path, comm, handle):
    if comm != 'pty' or rng.random() < 0.5:
        lines = [('2' if comm == 'socket' else '0'), str(handle), str(rng.choice([0, 2400, 33600, 115200])),
                 'Fuzzboard', '1', 'Fuzz Caller', rng.choice(['fuzzer', 'f\x9bzz\x81', '']), '20', '1', '1',
                 str(rng.randint(0, 9))]
    else:
        lines = [''] * 52
        lines[0], lines[1], lines[3], lines[9] = 'COM0:', '0', str(rng.randint(0, 9)), 'FUZZ CALLER'
        lines[17], lines[18], lines[35] = str(rng.randint(3, 20)), '1', 'fuzzer'
    with open(path, 'wb') as f:
        f.write(b'\r\n'.join(l.encode('latin-1') for l in lines) + b'\r\n')


def call(args, seed, work, door_dir):
    """One call; its problem, or None, and the chunks it sent."""
    rng = random.Random(seed)
    program = rng.choice(['apply', 'requester'])
    comm = rng.choice(['pty', 'socket', 'stdio-telnet'])
    exe = getattr(args, program)
    drop = os.path.join(work, 'DROP.SYS')
    stderr = open(os.path.join(work, 'stderr.txt'), 'wb+')
    argv = [exe, '--door', drop, '--dir', door_dir]
    if comm == 'pty':
        dropfile(rng, drop, comm, 0)
        fd, slave = os.openpty()
        proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=stderr, start_new_session=True)
        os.close(slave)
        line = None
    else:
        ours, theirs = socket.socketpair()
        if rng.random() < 0.3:
            ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1024)
        dropfile(rng, drop, comm, theirs.fileno())
        if comm == 'socket':
            proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr,
                                    pass_fds=(theirs.fileno(),))
        else:
            proc = subprocess.Popen(argv + ['--telnet'], stdin=theirs, stdout=theirs, stderr=stderr)
        theirs.close()
        line = ours
        fd = ours.fileno()
    os.set_blocking(fd, False)

    def hang_up():
        if line is not None:
            line.close()
        else:
            os.close(fd)

    chunks = 0
    ending = rng.choice(['hangup', 'sighup', 'sighup2', 'sigterm', 'wait'])
    end_at = time.time() + rng.uniform(0.5, 12)
    stall_until = 0
    pending = b''
    try:
        while proc.poll() is None and time.time() < end_at:
            now = time.time()
            if now >= stall_until and rng.random() < 0.01:
                stall_until = now + rng.uniform(0.5, 4)  # a caller who stops reading a while
            if now >= stall_until:
                try:
                    while os.read(fd, 65536):
                        pass
                except (BlockingIOError, OSError):
                    pass
            if not pending:
                pending = chunk(rng)
                chunks += 1
            try:
                pending = pending[os.write(fd, pending):]
            except BlockingIOError:
                pass
            except OSError:
                break  # the door has gone
            time.sleep(rng.choice([0, 0.001, 0.01, 0.05]))
        if ending == 'hangup':
            hang_up()
            fd = None
        elif ending.startswith('sighup'):
            proc.send_signal(signal.SIGHUP)
            if ending == 'sighup2':
                time.sleep(rng.choice([0, 0.01, 0.2]))
                proc.send_signal(signal.SIGHUP)
        elif ending == 'sigterm':
            proc.send_signal(signal.SIGTERM)
        deadline = time.time() + TIMEOUT
        while proc.poll() is None and time.time() < deadline:
            if fd is not None:
                try:
                    while os.read(fd, 65536):
                        pass
                except (BlockingIOError, OSError):
                    pass
                if ending == 'wait' and time.time() > deadline - TIMEOUT + 30:
                    hang_up()  # the caller's time or the program did not end it
                    fd = None
            time.sleep(0.02)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
            return 'still running %d s after its end was asked for (%s)' % (TIMEOUT, ending), chunks, program
    finally:
        if fd is not None:
            hang_up()
    code = proc.returncode
    stderr.seek(0)
    report = stderr.read()
    if SANITIZER.search(report):
        return 'a sanitizer report:\n' + report.decode(errors='replace')[-4000:], chunks, program
    if code not in EXITS[program]:
        return 'exit code %d (%s)' % (code, ending), chunks, program
    return None, chunks, program


# ---- what the board is handed -----------------------------------------------------------
def whole(name, data):
    lines = data.count(b'\r\n')
    if not data.endswith(b'\r\n'):
        return False
    return lines == 65 if name.endswith('.FRM') else lines in (49, 50)


def check_dir(door_dir, calls):
    """Problems with --dir after `calls` calls: names, whole files, the log."""
    log = open(os.path.join(door_dir, LOG), 'rb').read().decode().splitlines() if os.path.exists(
        os.path.join(door_dir, LOG)) else []
    if len(log) != calls:
        return 'the log has %d lines after %d calls' % (len(log), calls)
    kept = set()
    for l in log:
        fields = l.split('\t')
        if len(fields) != 6:
            return 'a log line: %r' % l
        if fields[5] != '-':
            kept.update(fields[5].split(' '))
    names = set(os.listdir(door_dir)) - {LOG}
    if names != kept:
        return 'in --dir %s, the log names %s' % (sorted(names), sorted(kept))
    for n in names:
        if n.startswith('.'):
            return 'a call folder left: ' + n
        if not re.fullmatch(r'[^.]{1,8}(-\d+)?\.FRM|YOURNAME(-\d+)?\.REQ', n):
            return 'a name the door does not keep: %r' % n
        if not whole(n, open(os.path.join(door_dir, n), 'rb').read()):
            return '%s is not whole' % n
        if os.stat(os.path.join(door_dir, n)).st_mode & 0o077:
            return '%s is readable by others' % n
    return None


def worker(args, seeds, tally, lock):
    work = os.path.join(args.out, 'work-%d' % seeds[0])
    door_dir = os.path.join(work, 'dir')
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(door_dir)
    for n, seed in enumerate(seeds, 1):
        problem, chunks, program = call(args, seed, work, door_dir)
        problem = problem or check_dir(door_dir, n)
        with lock:
            tally['calls'] += 1
            tally['chunks'] += chunks
            if problem:
                tally['findings'] += 1
                path = os.path.join(args.out, 'finding-%d.txt' % seed)
                with open(path, 'w') as f:
                    f.write('%s\n\nrun alone: %s --apply %s --requester %s --seed %d --count 1 --out %s\n' %
                            (problem, shlex.quote(os.path.abspath(__file__)), shlex.quote(args.apply),
                             shlex.quote(args.requester), seed, shlex.quote(os.path.join(args.out, 'again'))))
                print('call %d (%s): %s [%s]' % (seed, program, problem.splitlines()[0], path), flush=True)
        if problem:  # the folder is no longer one the checks can follow
            shutil.rmtree(door_dir, ignore_errors=True)
            os.makedirs(door_dir)
            return
    shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--apply', required=True)
    ap.add_argument('--requester', required=True)
    ap.add_argument('--seed', type=int, required=True)
    ap.add_argument('--count', type=int, required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--jobs', type=int, default=4)
    args = ap.parse_args()
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    # A call's seed: the run's seed and its number, so that runs of two seeds never share a call.
    seeds = [args.seed * 100000 + i for i in range(args.count)] if args.count > 1 else [args.seed]
    jobs = max(1, min(args.jobs, len(seeds)))
    tally = {'calls': 0, 'chunks': 0, 'findings': 0}
    lock = threading.Lock()
    started = time.time()
    threads = [threading.Thread(target=worker, args=(args, seeds[j::jobs], tally, lock)) for j in range(jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print('door: %d calls, %d chunks, %d findings, %.0f s' % (tally['calls'], tally['chunks'], tally['findings'],
                                                               time.time() - started))
    sys.exit(1 if tally['findings'] else 0)


if __name__ == '__main__':
    main()
