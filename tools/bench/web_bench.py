"""The browser pages' figures: their size, load to first frame, and the CPU the
page takes on three screens beside the native window's.

usage: web_bench.py WEB_DIR HOST_BUILD_DIR

A benchmark, not a test: it prints figures and fails only when a run goes wrong.
- size: every file of WEB_DIR (the budget is 1 MiB for all of them);
- load to first frame: a headless Chromium with a fresh profile (nothing cached)
  loads the page from a local server; the page logs when it drew its first
  frame, counted from the start of navigation (performance.now()); median of 5;
- CPU on a screen: the page in a Chromium window and the native SDL window side
  by side on one Xvfb, each brought to the screen by the same keys (the native
  program by its key script, the page by X key events as a person types them),
  then the CPU time of every process of the browser and of the native program
  over the same 10 s, in % of one core, with the page's share by process.
  The screens are the window benchmark's (window_bench.py): apply's title, its
  info pager with Down held, the requester's form. Both make their sound: the
  page's starts at the first key, as a visitor's does; the native window's goes
  to SDL's dummy driver, which takes it in real time.
  Xvfb has no GPU: Chromium composites in software, as it would on a machine
  without a usable GPU; the native window draws in software too.
- Chromium's floor on a screen: chromium_floor.html in the same kind of window
  does only what the page must have Chromium do there, with none of the
  program's work (a timer at the frame rate, the sound's pieces, the canvas
  updates as often and as large as the program's picture changes there): what
  no page of ours can cost less than, beside the native window's figure.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "frontends", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "dosbox"))
import browser  # noqa: E402
import harness  # noqa: E402
from window_bench import SCREENS  # noqa: E402

BUDGET = 1 << 20
LOAD_RUNS = 5
SECONDS = 10
# A held key scrolls the info pager to the end of its text in about five seconds:
# the measure stays inside that.
HELD_SECONDS = 3.5
# apply's intro played to its end, then a key: the page's keys come later than the
# native program's script (the page loads first), and a held Esc that cuts the
# intro short would then reach the title and end the program.
INTRO_KEYS = "wait 1000\nkey Enter\n"
SYNC_FRAMES = 700  # the native program waits this long on the way in, for the page to start
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# What each screen has Chromium do, for chromium_floor.html, as the page's own
# canvas updates were counted there: apply's title hands over a band of some 150
# rows 19 times a second; the pager, held, one of some 380 rows every frame; the
# request form, still, none.
FLOORS = {
    "title": "timer=70&sound&canvas=19&rows=150",
    "info pager, Down held": "timer=70&sound&canvas=70&rows=380",
    "request form": "timer=70&sound",
}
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


def process_cpu(pgid):
    """{pid: (kind, CPU seconds)} of every live process in the process group; the
    kind is Chromium's --type (renderer, gpu-process, utility:SERVICE) or browser."""
    found = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % pid) as f:
                words = f.read().replace("\0", " ").split()  # Chromium rewrites its own
        except OSError:
            continue
        if int(fields[2]) != pgid:  # field 5, the process group
            continue
        kind = next((w[len("--type="):] for w in words if w.startswith("--type=")), "browser")
        service = next((w.split("=", 1)[1] for w in words if w.startswith("--utility-sub-type=")), None)
        if service:
            kind = service.split(".")[0]  # audio.mojom.AudioService: audio
        found[pid] = (kind, (int(fields[11]) + int(fields[12])) / CLOCK_TICKS)  # utime, stime
    return found


def by_kind(before, after, elapsed):
    """{kind: % of a core} between two process_cpu readings ELAPSED seconds apart."""
    kinds = {}
    for pid, (kind, used) in after.items():
        used -= before.get(pid, (kind, 0.0))[1]
        kinds[kind] = kinds.get(kind, 0.0) + 100.0 * used / elapsed
    return kinds


class Xvfb:
    """A private X server wide enough for the page's window and the native one side
    by side (SDL centres its window: at x 960 on this screen, right of Chromium's)."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="web-bench-x-")
        out = open(os.path.join(self.dir, "display"), "w")
        self.p = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "2880x800x24"],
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

    def x(self, *args):
        return subprocess.run(args, env=self.env(), capture_output=True, text=True, timeout=30).stdout

    def close(self):
        self.p.kill()
        self.p.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class PageWindow:
    """The page in a Chromium window, typed at through X (what harness.play needs)."""

    def __init__(self, xvfb, url, title):
        self.xvfb = xvfb
        self.profile = tempfile.mkdtemp(prefix="web-bench-")
        # --test-type: no bar about --no-sandbox over the page (the tests run as root).
        args = [a for a in browser.chromium_args(self.profile) if a != "--headless"] + ["--test-type"]
        self.p = subprocess.Popen(args + ["--window-position=0,0", "--window-size=960,760", "--app=" + url],
                                  env=xvfb.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        deadline = time.monotonic() + 60
        self.window = None
        while not self.window:
            if time.monotonic() > deadline or self.p.poll() is not None:
                raise RuntimeError("the page's window did not come")
            time.sleep(0.1)
            ids = xvfb.x("xdotool", "search", "--name", "^" + title + "$").split()
            self.window = ids[0] if ids else None
        xvfb.x("xdotool", "windowfocus", "--sync", self.window)

    def send(self, action, name):
        self.xvfb.x("xdotool", action, harness.key_sequence(name))

    def click(self):
        self.xvfb.x("xdotool", "mousemove", "--window", self.window, "480", "300", "click", "1")

    def running(self):
        return self.p.poll() is None

    def screenshot(self, name):
        pass

    def close(self):
        try:
            os.killpg(self.p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.p.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def native_cpu(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def frames(script):
    return sum(n for op, _, n in harness.parse_script(script) if op in ("wait", "hold", "key"))


def side_by_side(site, host_dir, exe, program, keys, held):
    """(% of a core for the page, for the native window, {kind: % of the page}, the
    seconds measured) on one screen: both on one Xvfb, measured over the same time.
    Both take the held key at the same moment: the native program at a frame of its
    script, the page from X then; both scroll for some seconds before the text ends."""
    intro = INTRO_KEYS if exe == "APPLY.EXE" else ""
    seconds = HELD_SECONDS if held else SECONDS
    xvfb = Xvfb()
    work = tempfile.mkdtemp(prefix="web-bench-")
    page = native = None
    try:
        # The native program's whole run as one script, paced by the wall clock:
        # the way in, a wait the page's start fits in, then the measured time and more.
        way_in = intro + keys + "wait %d\n" % SYNC_FRAMES
        stay = int((seconds + 5) * harness.FRAME_HZ)
        path = os.path.join(work, "run.keys")
        with open(path, "w") as f:
            f.write(way_in + ("hold %s %d\n" % (held, stay) if held else "wait %d\n" % stay))
        native = subprocess.Popen([os.path.join(host_dir, program), "--keys", path, "--dir", work],
                                  env=dict(xvfb.env(), SDL_AUDIODRIVER="dummy"),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        due = time.monotonic() + frames(way_in) / harness.FRAME_HZ + 0.2  # its start-up, roughly
        page = PageWindow(xvfb, site.url(program + ".html"), "SOLVERNAXiS " + program)
        time.sleep(1)  # the page's first frames are on the screen
        page.click()   # as a visitor starts the sound (Esc, the intro's key, is no gesture)
        harness.play(page, harness.parse_script(intro + keys), stretch=1.0)
        if time.monotonic() > due:
            raise RuntimeError("the page reached the screen after the native window had left it")
        time.sleep(due - time.monotonic())
        if held:
            page.send("keydown", held)
        time.sleep(0.3)
        if os.environ.get("WEB_BENCH_SHOTS"):  # what was measured, to look at
            subprocess.run(["import", "-display", xvfb.display, "-window", "root",
                            os.path.join(os.environ["WEB_BENCH_SHOTS"], program + (held or "") + ".png")])
        a_page, a_native, t0 = process_cpu(page.p.pid), native_cpu(native.pid), time.monotonic()
        time.sleep(seconds)
        b_page, b_native, elapsed = process_cpu(page.p.pid), native_cpu(native.pid), time.monotonic() - t0
        if held:
            page.send("keyup", held)
        if native.poll() is not None or not page.running():
            raise RuntimeError("%s ended early" % ("the native window" if native.poll() is not None else "Chromium"))
        kinds = by_kind(a_page, b_page, elapsed)
        return sum(kinds.values()), 100.0 * (b_native - a_native) / elapsed, kinds, seconds
    finally:
        if page:
            page.close()
        if native:
            native.kill()
            native.wait()
        xvfb.close()
        shutil.rmtree(work, ignore_errors=True)


def floor_cpu(site, query, seconds):
    """% of a core that chromium_floor.html takes with QUERY, its sound started."""
    xvfb = Xvfb()
    page = None
    try:
        page = PageWindow(xvfb, site.url("chromium_floor.html?" + query), "floor")
        time.sleep(1)
        page.click()
        time.sleep(2)  # the sound runs
        a, t0 = process_cpu(page.p.pid), time.monotonic()
        time.sleep(seconds)
        b, elapsed = process_cpu(page.p.pid), time.monotonic() - t0
        return sum(by_kind(a, b, elapsed).values())
    finally:
        if page:
            page.close()
        xvfb.close()


def main():
    web_dir, host_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    sizes(web_dir)
    with browser.Site(web_dir) as site:
        site.add("chromium_floor.html", os.path.join(HERE, "chromium_floor.html"))
        runs = sorted(first_frame_ms(site) for _ in range(LOAD_RUNS))
        print("Load to first frame (apply.html, fresh profile, headless): median %d ms (%s)"
              % (runs[len(runs) // 2], ", ".join("%d" % r for r in runs)))
        print("CPU over the same seconds, the page in Chromium beside the native window (one Xvfb), % of a core:")
        print("%-24s %5s %8s %8s %7s   %s" % ("screen", "s", "page", "window", "ratio", "the page by process"))
        windows = {}
        for what, exe, program, keys, held in SCREENS:
            page, native, kinds, seconds = side_by_side(site, host_dir, exe, program, keys, held)
            windows[what] = (native, seconds)
            split = ", ".join("%s %.1f" % (k, v) for k, v in sorted(kinds.items(), key=lambda kv: -kv[1]) if v >= 0.05)
            print("%-24s %5.1f %7.1f%% %7.1f%% %7.2f   %s" % (what, seconds, page, native, ratio(page, native), split))
        print("Chromium's floor: only what the page has it do on the screen, none of the program's work:")
        print("%-24s %8s %8s %7s   %s" % ("screen", "floor", "window", "ratio", "what the floor page does"))
        for what, query in FLOORS.items():
            native, seconds = windows[what]
            floor = floor_cpu(site, query, seconds)
            print("%-24s %7.1f%% %7.1f%% %7.2f   %s" % (what, floor, native, ratio(floor, native), query))


def ratio(a, b):
    return a / b if b > 0 else float("inf")


if __name__ == "__main__":
    main()
