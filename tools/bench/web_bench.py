"""The browser pages' figures: their size, load to first frame, and the CPU the
page takes while idle on apply's title beside the native window's.

usage: web_bench.py WEB_DIR HOST_APPLY

A benchmark, not a test: it prints figures and fails only when a run goes wrong.
- size: every file of WEB_DIR (the budget is 1 MiB for all of them);
- load to first frame: a headless Chromium with a fresh profile (nothing cached)
  loads apply.html from a local server; the page logs when it drew its first
  frame, counted from the start of navigation (performance.now()); median of 5;
- idle CPU on the title: Chromium's window and the native SDL window, each alone
  on a private Xvfb, taken past the intro; then the CPU time of every
  process of the browser (or of the native program) over 10 s, in % of one core.
  The intro runs to "PRESS A KEY!" and Enter ends it, as a person would.
  Xvfb has no GPU: Chromium composites in software, as it would on a machine
  without a usable GPU, and SDL's renderer does the same.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "frontends", "web"))
import browser  # noqa: E402

BUDGET = 1 << 20
LOAD_RUNS = 5
IDLE_SECONDS = 10
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
FIRST_FRAME = re.compile(r'"first frame (\d+) ms')


def sizes(web_dir):
    total = 0
    print("Page files (%s):" % web_dir)
    for name in sorted(os.listdir(web_dir)):
        n = os.path.getsize(os.path.join(web_dir, name))
        total += n
        print("  %-16s %8d bytes" % (name, n))
    print("  %-16s %8d bytes, %.0f %% of the 1 MiB budget" % ("together", total, 100.0 * total / BUDGET))
    return total


def first_frame_ms(site):
    profile = tempfile.mkdtemp(prefix="web-bench-")
    args = browser.chromium_args(profile) + ["--enable-logging=stderr", "--v=0", site.url("apply.html")]
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         start_new_session=True)
    try:
        deadline = time.time() + 60
        for line in p.stderr:
            m = FIRST_FRAME.search(line)
            if m:
                return int(m.group(1))
            if time.time() > deadline:
                break
        raise RuntimeError("the page logged no first frame")
    finally:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()
        shutil.rmtree(profile, ignore_errors=True)


def group_cpu_seconds(pgid):
    """CPU time (user + system) of every live process in the process group."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid:  # field 5, the process group
            total += int(fields[11]) + int(fields[12])
    return total / CLOCK_TICKS


class Xvfb:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="web-bench-x-")
        out = open(os.path.join(self.dir, "display"), "w")
        self.p = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                                  stdout=out, stderr=subprocess.DEVNULL)
        for _ in range(100):
            with open(os.path.join(self.dir, "display")) as f:
                text = f.read().strip()
            if text.isdigit():
                self.display = ":" + text
                return
            time.sleep(0.1)
        raise RuntimeError("Xvfb did not start")

    def env(self):
        return dict(os.environ, DISPLAY=self.display, HOME=self.dir)

    def key(self, action, name):
        subprocess.run(["xdotool", action, name], env=self.env(), check=True)

    def close(self):
        self.p.kill()
        self.p.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def idle_cpu(args, env_extra, xvfb):
    """% of one core that args take on the title, past the intro."""
    env = dict(xvfb.env(), **env_extra)
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        time.sleep(13)         # loaded, the DOS screen melted, the intro at "PRESS A KEY!"
        xvfb.key("key", "Return")
        time.sleep(4)          # the title has faded in
        start, t0 = group_cpu_seconds(p.pid), time.time()
        time.sleep(IDLE_SECONDS)
        used, elapsed = group_cpu_seconds(p.pid) - start, time.time() - t0
        if p.poll() is not None:
            raise RuntimeError("%s ended early" % args[0])
        return 100.0 * used / elapsed
    finally:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()


def main():
    web_dir, host_apply = sys.argv[1], sys.argv[2]
    sizes(web_dir)
    with browser.Site(web_dir) as site:
        runs = sorted(first_frame_ms(site) for _ in range(LOAD_RUNS))
        print("Load to first frame (apply.html, fresh profile, headless): median %d ms (%s)"
              % (runs[len(runs) // 2], ", ".join("%d" % r for r in runs)))
        xvfb = Xvfb()
        try:
            profile = tempfile.mkdtemp(prefix="web-bench-")
            page = idle_cpu([a for a in browser.chromium_args(profile) if a != "--headless"] +
                            ["--window-size=960,760", "--app=" + site.url("apply.html")], {}, xvfb)
            shutil.rmtree(profile, ignore_errors=True)
            native = idle_cpu([os.path.abspath(host_apply)], {"SDL_AUDIODRIVER": "dummy"}, xvfb)
        finally:
            xvfb.close()
    print("CPU idle on the title, %d s: the page in Chromium %.1f %% of a core, the native window %.1f %%"
          % (IDLE_SECONDS, page, native))


if __name__ == "__main__":
    main()
