#!/usr/bin/env python3
"""Bytes the terminal frontend sends for 10 s of apply's title with its level bars,
and the CPU it takes for them, in both flavours: --door (code page 437, 16
colours) against the 3.4 KB a second a 33.6k modem carries, and --terminal
(Unicode, 24-bit colour).
A benchmark, not a test: it prints figures and fails only when a run goes wrong.

Time is paced to the wall clock, so each run takes as long as it shows; the
figure is the difference of two runs that stop at two frame counts 701 frames
(10 s) apart, both well inside the title, so the start-up and the end cancel out.

usage: tools/bench/terminal_bandwidth.py [HOST_BUILD_DIR]   (build/host)"""
import fcntl, os, pty, select, struct, subprocess, sys, tempfile, termios, threading

FRAME_HZ = 70.086
START, SPAN = 1000, 701   # the title is up by frame 400 (Esc held through the intro)
MODEM = 33600 / 10        # bytes a second: 8 data bits, a start and a stop bit


def run(exe, flavour, frames, work, results):
    argv = [exe, '--max-frames', str(frames), '--keys', os.path.join(work, 'title.keys'),
            '--dir', work]
    argv += ['--door', os.path.join(work, 'DOOR32.SYS')] if flavour == 'door' else ['--terminal']
    master, slave = pty.openpty()
    # An 80x25 terminal: the picture lands at its top left, as on the board.
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    p = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL)
    os.close(slave)
    total = 0
    while True:
        if select.select([master], [], [], 1)[0]:
            try:
                data = os.read(master, 65536)
            except OSError:
                break
            if not data:
                break
            total += len(data)
        elif p.poll() is not None:
            break
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = code = os.waitstatus_to_exitcode(status)
    os.close(master)
    if code != 124:
        sys.exit('%s --%s: exit code %d, expected 124 (still running)' % (exe, flavour, code))
    results[(flavour, frames)] = (total, usage.ru_utime + usage.ru_stime)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build/host'
    exe = os.path.join(build, 'apply')
    if not os.access(exe, os.X_OK):
        sys.exit('%s: not built (make host)' % exe)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, 'title.keys'), 'w') as f:
            f.write('hold Esc 200\nwait 100000\n')
        with open(os.path.join(work, 'DOOR32.SYS'), 'w', newline='') as f:
            f.write('\r\n'.join(['0', '0', '0', 'bench', '1', 'bench', 'bench', '10', '60', '1', '1']) + '\r\n')
        results = {}
        runs = [threading.Thread(target=run, args=(exe, flavour, frames, work, results))
                for flavour in ('door', 'terminal') for frames in (START, START + SPAN)]
        for t in runs:
            t.start()
        for t in runs:
            t.join()
    if len(results) != 4:
        sys.exit('a run failed')
    seconds = SPAN / FRAME_HZ
    print('== terminal frontend: bytes sent and CPU taken for %.1f s of the title with its level bars' % seconds)
    for flavour, what in (('door', '--door (code page 437, 16 colours, once a tick)'),
                          ('terminal', '--terminal (Unicode, 24-bit colour)')):
        n = results[(flavour, START + SPAN)][0] - results[(flavour, START)][0]
        cpu = results[(flavour, START + SPAN)][1] - results[(flavour, START)][1]
        rate = n / seconds
        print('%-50s %8d bytes %8.0f bytes/s  %5.0f %% of a 33.6k modem  %5.2f s CPU (%.0f %% of a core)' %
              (what, n, rate, 100 * rate / MODEM, cpu, 100 * cpu / seconds))


if __name__ == '__main__':
    main()
