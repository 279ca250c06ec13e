"""The browser pages in a real headless Chromium, served over HTTP from 127.0.0.1.

A Site is a temp dir with a copy of the built pages (build/web) and whatever a
case adds (key scripts), served by a small HTTP server of our own on a free port.
Chromium loads a page with --dump-dom (and --screenshot) on virtual time: it
fast-forwards whenever the page is idle, so a page that runs a key script and
then rests is dumped as soon as it has finished.
"""
import base64
import html
import http.server
import os
import re
import shutil
import subprocess
import tempfile
import threading

VIRTUAL_TIME_MS = 600000      # more than any case's run needs
REAL_TIME_LIMIT = 300         # seconds; a page that hangs fails instead of blocking


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class Site:
    """The pages of web_dir on http://127.0.0.1:PORT/, with extra files beside them."""

    def __init__(self, web_dir):
        self.root = tempfile.mkdtemp(prefix="web-site-")
        for name in os.listdir(web_dir):
            shutil.copy(os.path.join(web_dir, name), self.root)
        root = self.root

        class Handler(_QuietHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=root, **kwargs)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def add(self, name, path):
        shutil.copy(path, os.path.join(self.root, name))

    def url(self, page):
        return "http://127.0.0.1:%d/%s" % (self.port, page)

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def chromium_args(profile_dir):
    args = [find_chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile_dir]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    return args


def load(url, screenshot=None, window=(1280, 1024)):
    """The page's DOM once it has run and come to rest (and its screenshot)."""
    profile = tempfile.mkdtemp(prefix="web-profile-")
    try:
        args = chromium_args(profile) + [
            "--window-size=%d,%d" % window, "--force-device-scale-factor=1",
            "--hide-scrollbars", "--virtual-time-budget=%d" % VIRTUAL_TIME_MS, "--dump-dom"]
        if screenshot:
            args.append("--screenshot=" + screenshot)
        result = subprocess.run(args + [url], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=REAL_TIME_LIMIT, cwd=profile)
        if result.returncode != 0:
            raise RuntimeError("chromium failed (%d): %s" % (result.returncode,
                                                            result.stderr.decode(errors="replace")[-2000:]))
        return result.stdout.decode()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


class Result:
    """What a key script's run reports: the files in base64 and the exit code."""

    def __init__(self, dom):
        self.dom = dom
        self.files = self._pres("dos-file")
        self.captures = self._pres("capture")
        code = re.search(r'<pre id="exit-code">(-?\d+)</pre>', dom)
        self.exit_code = int(code.group(1)) if code else None

    def _pres(self, cls):
        found = {}
        for m in re.finditer(r'<pre class="%s" data-name="([^"]*)">([^<]*)</pre>' % cls, self.dom):
            found[html.unescape(m.group(1))] = base64.b64decode(m.group(2))
        return found


def run_script(site, page, script_name, extra=""):
    return Result(load(site.url("%s?keys=%s%s" % (page, script_name, extra))))
