#!/usr/bin/env python3
"""--terminal in a real terminal: tmux types (send-keys) and reads the screen
with its colours (capture-pane -e).

usage: test_tmux.py CASE --apply BIN --requester BIN --scripts DIR --out DIR
CASE: typical (apply on typical.keys), typed (the requester on keys tmux types),
small (a terminal smaller than 80x25), signal (SIGTERM mid-session), suspend
(SIGTSTP and Ctrl+Z in an interactive shell, then fg), utf8 (letters beyond ASCII
typed in UTF-8 land in the request as code page 437's bytes)."""
import argparse, os, re, shlex, shutil, subprocess, sys, time

TIMEOUT = 240  # seconds for anything waited for; a loaded machine is slow


def expect(cond, message):
    if not cond:
        sys.exit(message)


class Pane:
    """One tmux server of our own with one pane of the given size, running a shell
    script that runs the program, then notes its exit code and the terminal's modes."""

    def __init__(self, out, command, columns=80, rows=25):
        self.out = out
        self.server = ['tmux', '-L', 'i13-' + os.path.basename(out) + '-%d' % os.getpid(), '-f', '/dev/null']
        # The modes first: the exit code's file says both are there.
        script = ('%s; code=$?; stty -a > %s; echo $code > %s; exec sleep 600' %
                  (command, shlex.quote(os.path.join(out, 'stty')), shlex.quote(os.path.join(out, 'exit'))))
        subprocess.run(self.server + ['new-session', '-d', '-x', str(columns), '-y', str(rows), 'sh', '-c', script],
                       check=True, env=dict(os.environ, TERM='xterm-256color'))

    def tmux(self, *args):
        return subprocess.run(self.server + list(args), check=True, capture_output=True, text=True).stdout

    def screen(self, colours=False):
        return self.tmux('capture-pane', '-p', '-N', *(['-e'] if colours else []))

    def wait_for(self, what, predicate):
        end = time.time() + TIMEOUT
        while not predicate():
            if time.time() > end:
                sys.exit('never saw %s; the pane:\n%s' % (what, self.screen()))
            time.sleep(0.2)

    def shows(self, text):
        return text in self.screen()

    def exit_code(self):
        path = os.path.join(self.out, 'exit')
        self.wait_for('the program end', lambda: os.path.exists(path) and open(path).read().strip())
        return int(open(path).read())

    def expect_normal_mode(self):
        """After the program: the line discipline echoes and edits lines again, the cursor shows."""
        modes = open(os.path.join(self.out, 'stty')).read().split()
        for mode in ('echo', 'icanon', 'isig', 'icrnl', 'opost'):
            expect(mode in modes and '-' + mode not in modes, 'terminal mode %s not back: %s' % (mode, modes))
        expect(self.cursor_shown(), 'the cursor is still hidden')

    def cursor_shown(self):
        return self.tmux('display', '-p', '#{cursor_flag}').strip() == '1'

    def close(self):
        subprocess.run(self.server + ['kill-server'], capture_output=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('case', choices=['typical', 'typed', 'small', 'signal', 'suspend', 'utf8'])
    for o in ('--apply', '--requester', '--apply-scripts', '--out'):
        ap.add_argument(o, required=True)
    a = ap.parse_args()
    out = os.path.join(os.path.abspath(a.out), 'tmux-' + a.case)
    shutil.rmtree(out, ignore_errors=True)
    run_dir, ref_dir = os.path.join(out, 'terminal'), os.path.join(out, 'headless')
    os.makedirs(run_dir)
    os.makedirs(ref_dir)
    q = shlex.quote
    pane = None
    try:
        if a.case == 'typical':
            script = os.path.join(a.apply_scripts, 'typical.keys')
            subprocess.run([a.apply, '--headless', '--keys', script, '--dir', ref_dir], check=True, timeout=TIMEOUT)
            pane = Pane(out, '%s --terminal --keys %s --dir %s' % (q(a.apply), q(script), q(run_dir)))
            expect(pane.exit_code() == 0, 'exit code %d' % pane.exit_code())
            want = open(os.path.join(ref_dir, 'THE_TEST.FRM'), 'rb').read()
            got = open(os.path.join(run_dir, 'THE_TEST.FRM'), 'rb').read()
            expect(got == want, 'THE_TEST.FRM differs from the headless runner\'s')
            rows = pane.screen().split('\n')
            expect(rows[15].strip() == "Now upload THE_TEST.FRM 2 one of our hq's!", 'row 16: %r' % rows[15])
            coloured = pane.screen(colours=True)
            expect(re.search(r'\x1b\[[0-9;]*38;2;', coloured), 'no 24-bit colour in the pane')
            expect('\u2580' in coloured or '\u2588' in coloured, 'the logo\'s block pictures are not there')
            pane.expect_normal_mode()
        elif a.case == 'typed':
            pane = Pane(out, '%s --terminal --dir %s' % (q(a.requester), q(run_dir)))
            # The form takes keys once its cursor shows; keys before the fade are flushed.
            pane.wait_for('the form', lambda: pane.shows('handle:') and pane.cursor_shown())
            pane.tmux('send-keys', '-l', 'dr frost')
            pane.tmux('send-keys', 'Enter')
            pane.tmux('send-keys', '-l', 'nyx')
            pane.tmux('send-keys', 'Up', 'End', 'BSpace')
            pane.wait_for('the keys typed', lambda: pane.shows('[dr fros') and pane.shows('[nyx'))
            pane.tmux('send-keys', 'Escape')  # alone: Esc once its timeout has passed
            pane.wait_for('the abort question', lambda: pane.shows('abort program without saving?'))
            pane.tmux('send-keys', 'n')
            pane.wait_for('the panel gone', lambda: not pane.shows('abort program'))
            pane.tmux('send-keys', 'C-c')  # Ctrl-Break: the console ends at the next key read
            pane.tmux('send-keys', 'x')
            expect(pane.exit_code() == 255, 'exit code %d after Ctrl+C' % pane.exit_code())
            expect(pane.shows('^C'), 'no ^C')
            expect(os.listdir(run_dir) == [], 'files: %s' % os.listdir(run_dir))
            pane.expect_normal_mode()
        elif a.case == 'utf8':
            pane = Pane(out, '%s --terminal --dir %s' % (q(a.requester), q(run_dir)))
            pane.wait_for('the form', lambda: pane.shows('handle:') and pane.cursor_shown())
            # The euro has no code page 437 form: it is left out.
            pane.tmux('send-keys', '-l', 'Zo\u00eb M\u00fcller\u20ac \u2591')
            pane.wait_for('the name typed', lambda: pane.shows('[Zo\u00eb M\u00fcller \u2591'))
            for _ in range(25):  # every field; Enter past the last asks
                pane.tmux('send-keys', 'Enter')
            pane.wait_for('the question', lambda: pane.shows('everything perfect?'))
            pane.tmux('send-keys', 'y')
            expect(pane.exit_code() == 0, 'exit code %d' % pane.exit_code())
            lines = open(os.path.join(run_dir, 'YOURNAME.REQ'), 'rb').read().split(b'\r\n')
            expect(any(line.endswith(b'Zo\x89 M\x81ller \xb0') for line in lines),
                   'the name is not in YOURNAME.REQ: %r' % [l for l in lines if b'Zo' in l])
            pane.expect_normal_mode()
        elif a.case == 'small':
            pane = Pane(out, '%s --terminal --dir %s' % (q(a.apply), q(run_dir)), columns=79, rows=30)
            expect(pane.exit_code() == 1, 'exit code %d in a small terminal' % pane.exit_code())
            expect(pane.shows('This terminal has 79 columns and 30 rows; the program needs at least 80 x 25.'),
                   'no message:\n' + pane.screen())
            pane.expect_normal_mode()
        elif a.case == 'suspend':
            # An interactive shell with job control, as a person has it.
            pane = Pane(out, 'env PS1="$ " bash --norc --noprofile -i')
            pane.wait_for('the prompt', lambda: pane.screen().rstrip().endswith('$'))
            pid_file, code_file = os.path.join(out, 'pid'), os.path.join(out, 'code')
            modes_file = os.path.join(out, 'stopped-stty')
            pane.tmux('send-keys', '-l', "sh -c 'echo $$ > %s; exec %s --terminal --dir %s'" %
                      (q(pid_file), q(a.requester), q(run_dir)))
            pane.tmux('send-keys', 'Enter')
            pane.wait_for('the form', lambda: pane.shows('handle:') and pane.cursor_shown())
            pid = int(open(pid_file).read())
            for how in ('SIGTSTP', 'Ctrl+Z'):
                if how == 'SIGTSTP':
                    os.kill(pid, 20)
                else:
                    pane.tmux('send-keys', 'C-z')
                pane.wait_for('the shell back after %s' % how, lambda: pane.shows('Stopped'))
                # The terminal as the shell had it: echo and lines, the cursor shown.
                if os.path.exists(modes_file):
                    os.unlink(modes_file)
                pane.tmux('send-keys', '-l', 'stty -a > %s; clear' % q(modes_file))
                pane.tmux('send-keys', 'Enter')
                pane.wait_for('the modes noted', lambda: os.path.exists(modes_file) and not pane.shows('Stopped'))
                modes = open(modes_file).read().split()
                for mode in ('echo', 'icanon', 'isig'):
                    expect(mode in modes, '%s: terminal mode %s not back while stopped' % (how, mode))
                expect(pane.cursor_shown(), '%s: the cursor hidden while stopped' % how)
                pane.tmux('send-keys', '-l', 'fg')
                pane.tmux('send-keys', 'Enter')
                # Raw mode again and the whole screen drawn anew, the shell's lines gone.
                pane.wait_for('the form again after %s' % how, lambda: pane.shows('handle:') and not pane.shows('$ fg'))
            pane.tmux('send-keys', '-l', 'dr frost')
            pane.wait_for('the handle typed', lambda: pane.shows('[dr frost'))
            expect(pane.screen().count('dr frost') == 1, 'the keys echoed:\n' + pane.screen())
            pane.tmux('send-keys', 'C-c')  # still Ctrl-Break, not SIGINT
            pane.tmux('send-keys', 'x')
            pane.wait_for('the program\'s end', lambda: not os.path.exists('/proc/%d' % pid))
            pane.tmux('send-keys', '-l', 'echo $? > %s' % q(code_file))  # the status of the job fg ran
            pane.tmux('send-keys', 'Enter')
            pane.wait_for('the exit code', lambda: os.path.exists(code_file) and open(code_file).read().strip())
            code = int(open(code_file).read())
            expect(code == 255, 'exit code %d after Ctrl+C' % code)
        else:
            pid_file = os.path.join(out, 'pid')
            pane = Pane(out, 'sh -c %s' % q('echo $$ > %s; exec %s --terminal --dir %s' %
                                           (q(pid_file), q(a.apply), q(run_dir))))
            pane.wait_for('the logo intro', lambda: '\u2580' in pane.screen())
            os.kill(int(open(pid_file).read()), 15)
            expect(pane.exit_code() == 128 + 15, 'exit code %d on SIGTERM' % pane.exit_code())
            pane.expect_normal_mode()
    finally:
        if pane:
            pane.close()


if __name__ == '__main__':
    main()
