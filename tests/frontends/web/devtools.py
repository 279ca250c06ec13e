"""A real Chromium driven through the DevTools protocol, as a visitor uses a page.

Our own small client: Chromium speaks the protocol over a pipe
(--remote-debugging-pipe: it reads commands on fd 3 and writes answers and events
on fd 4, each a JSON message ending in a NUL), so no WebSocket and no package is
needed. One Browser is one Chromium with one page (a flat session on its tab).
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import browser

ANSWER_TIMEOUT = 60  # seconds for one command


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, width, height, mobile=False, touch=False, scale=1, headless=True, env=None,
                 downloads=None):
        self.profile = tempfile.mkdtemp(prefix="web-devtools-")
        commands_r, commands_w = os.pipe()
        events_r, events_w = os.pipe()

        def child_fds():
            # fd 3 and 4 as Chromium expects them, whatever numbers the pipes got
            # (the child keeps those two: pass_fds).
            a, b = os.dup(commands_r), os.dup(events_w)
            os.dup2(a, 3)
            os.dup2(b, 4)
            os.close(a)
            os.close(b)

        args = browser.chromium_args(self.profile)
        if not headless:
            args.remove("--headless")
        args += ["--remote-debugging-pipe", "--window-size=%d,%d" % (width, height),
                 "--force-device-scale-factor=%s" % scale, "--hide-scrollbars",
                 "--autoplay-policy=user-gesture-required", "about:blank"]
        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=child_fds,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.profile,
                                        env=env, start_new_session=True)
        os.close(commands_r)
        os.close(events_w)
        self.out = os.fdopen(commands_w, "wb", buffering=0)
        self.inp = os.fdopen(events_r, "rb", buffering=0)
        self.next_id = 0
        self.answers = {}
        self.events = []
        self.console = []
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.session = None
        targets = self.send("Target.getTargets")["targetInfos"]
        page = [t for t in targets if t["type"] == "page"][0]
        self.session = self.send("Target.attachToTarget", targetId=page["targetId"], flatten=True, session=False)[
            "sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile)
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            self.send("Emulation.setEmulatedMedia", features=[{"name": "pointer", "value": "coarse"},
                                                              {"name": "hover", "value": "none"}])
        if downloads:
            self.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads, eventsEnabled=True,
                      session=False)

    def _read(self):
        buffer = b""
        while True:
            chunk = self.inp.read(65536)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                m = json.loads(message)
                with self.lock:
                    if "id" in m:
                        self.answers[m["id"]] = m
                    else:
                        if m.get("method") == "Runtime.consoleAPICalled":
                            self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                                         for a in m["params"]["args"]))
                        self.events.append(m)
                    self.lock.notify_all()
        with self.lock:
            self.lock.notify_all()

    def send(self, method, session=True, **params):
        with self.lock:
            self.next_id += 1
            number = self.next_id
        message = {"id": number, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + ANSWER_TIMEOUT
        with self.lock:
            while number not in self.answers:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise DevToolsError("no answer to %s" % method)
                self.lock.wait(left)
            answer = self.answers.pop(number)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def wait_event(self, method, test=lambda params: True, timeout=60):
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for i, e in enumerate(self.events):
                    if e.get("method") == method and test(e.get("params", {})):
                        del self.events[:i + 1]
                        return e["params"]
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError("no %s event in %d s" % (method, timeout))
                self.lock.wait(left)

    # ---- the page -----------------------------------------------------------------
    def open(self, url):
        self.send("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete' && !!document.getElementById('picture')")

    def eval(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=120, what=None):
        deadline = time.monotonic() + timeout
        while True:
            value = self.eval(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError("timed out waiting for %s" % (what or expression))
            time.sleep(0.05)

    def centre(self, selector):
        box = self.eval("(function(){var r=document.querySelector(%s).getBoundingClientRect();"
                        "return [r.left+r.width/2, r.top+r.height/2, r.width, r.height];})()" % json.dumps(selector))
        return box[0], box[1]

    # ---- a visitor's hands --------------------------------------------------------
    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, selector, hold=0.05):
        x, y = self.centre(selector)
        self.touch("touchStart", x, y)
        time.sleep(hold)
        self.touch("touchEnd", x, y)

    def click(self, selector):
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def insert_text(self, text):
        """Text as a system keyboard (or an input method) commits it to the focused element."""
        self.send("Input.insertText", text=text)

    def key(self, kind, key, code, text=None, modifiers=0, commands=None, key_code=0):
        params = {"type": kind, "key": key, "code": code, "modifiers": modifiers,
                  "windowsVirtualKeyCode": key_code}
        if text is not None:
            params["text"] = text
            params["unmodifiedText"] = text
        if commands:
            params["commands"] = commands
        self.send("Input.dispatchKeyEvent", **params)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, 9)
            except ProcessLookupError:
                pass
            self.process.wait()
        for f in (self.out, self.inp):
            try:
                f.close()
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
