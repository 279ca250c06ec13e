"""A page in a real Chromium window, typed at as a person would.

usage: test_window.py --web-dir DIR --host PROGRAM --page NAME.html --keys FILE

Chromium runs with a window on a private Xvfb; the key script goes to it as X key
events (xdotool, in real time, as the DOSBox tests send theirs), through the page's
own keyboard mapping, with virtual time paced by the display. When the page says
the program has ended (its title), the keyboard is the browser's again: Tab to the
file's download link, Enter, and the file Chromium saves must be, byte for byte,
the one the headless runner writes for the same script.
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "dosbox"))
import browser  # noqa: E402
import harness  # noqa: E402
from test_pages import fail, run_host  # noqa: E402

TIME_LIMIT = 300   # seconds for the whole case
STRETCH = 2.0      # a loaded machine may run the page's frames late


class Window:
    """The page's Chromium window on its own X server."""

    def __init__(self, url, title):
        self.xvfb = harness.Xvfb()
        self.home = tempfile.mkdtemp(prefix="web-window-")
        self.downloads = os.path.join(self.home, "Downloads")
        profile = os.path.join(self.home, "profile")
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
            json.dump({"download": {"default_directory": self.downloads, "prompt_for_download": False}}, f)
        self.env = dict(os.environ, DISPLAY=self.xvfb.display, HOME=self.home)
        args = [a for a in browser.chromium_args(profile) if a != "--headless"]
        self.chromium = subprocess.Popen(args + ["--window-position=0,0", "--window-size=1024,768", "--app=" + url],
                                         env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         start_new_session=True)
        self.started = time.monotonic()
        self.window = self.wait("the page's window", lambda: self._find(title))
        self._x("xdotool", "windowfocus", "--sync", self.window)

    def _x(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30).stdout

    def _find(self, title):
        ids = self._x("xdotool", "search", "--name", "^" + title + "$").split()
        return ids[0] if ids else None

    def wait(self, what, test):
        while True:
            value = test()
            if value:
                return value
            if self.chromium.poll() is not None:
                fail("Chromium ended while waiting for %s" % what)
            if time.monotonic() - self.started > TIME_LIMIT:
                fail("timed out waiting for %s" % what)
            time.sleep(0.1)

    def title(self):
        return self._x("xdotool", "getwindowname", self.window).strip()

    # What harness.play needs of a window.
    def send(self, action, name):
        self._x("xdotool", action, harness.key_sequence(name))

    def type_by_alt(self, code, pause):
        harness.type_by_alt(lambda action, keysym: self._x("xdotool", action, keysym), code, pause)

    def running(self):
        return self.chromium.poll() is None

    def screenshot(self, name):
        pass

    def close(self):
        if self.chromium.poll() is None:
            os.killpg(self.chromium.pid, 9)
            self.chromium.wait()
        self.xvfb.stop()
        shutil.rmtree(self.home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--keys", required=True)
    args = parser.parse_args()
    code, expected, _ = run_host(args.host, args.keys)
    if code != 0 or len(expected) != 1:
        fail("the runner ended with %d and wrote %s: the script shows nothing" % (code, sorted(expected)))
    (name, data), = expected.items()
    with open(args.keys) as f:
        steps = harness.parse_script(f.read(), skip_screen=True)
    # The window shows the page's own title, and says when the program has ended.
    with open(os.path.join(args.web_dir, args.page), encoding="utf-8") as f:
        title = html.unescape(re.search(r"<title>(.*?)</title>", f.read(), re.S).group(1).strip())
    with browser.Site(args.web_dir) as site:
        window = Window(site.url(args.page), title)
        try:
            time.sleep(1)  # the first frames are on the screen
            harness.play(window, steps, stretch=STRETCH)
            window.wait("the program's end", lambda: window.title() == title + " (ended)")
            for key in ("Tab", "Tab", "Tab", "Return"):  # past the home link and run again to the file's
                window._x("xdotool", "key", key)
            saved = os.path.join(window.downloads, name)
            window.wait("the download of " + name, lambda: os.path.isfile(saved))
            with open(saved, "rb") as f:
                got = f.read()
        finally:
            window.close()
    if got != data:
        fail("the downloaded %s (%d bytes) differs from the runner's (%d bytes)" % (name, len(got), len(data)))
    print("ok: typed in the window, downloaded %s (%d bytes) as the runner writes it" % (name, len(data)))


if __name__ == "__main__":
    main()
