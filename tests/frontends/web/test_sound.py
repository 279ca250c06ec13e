"""The page's sound is the headless runner's, sample for sample, in a real Chromium.

usage: test_sound.py --web-dir DIR --host PROGRAM [--page NAME]

The requester's song plays from its start. A recorder put into the page before
its own scripts notes every piece of sound the page hands to Web Audio (the
samples of each buffer as its source node starts, and when); a click starts the
sound, as a visitor's does. The pieces, one after another, must be a stretch of
the WAV the headless runner renders for the same program (the page drops the
sound made before the click, so where the stretch begins is searched for), each
sample within 1 LSB, and each piece must start where the one before it ends on
the audio clock, but for a restart after a stall.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import wave
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import devtools  # noqa: E402
from test_pages import fail  # noqa: E402

SECONDS = 4          # of sound recorded in the page
RUNNER_FRAMES = 2100  # the runner's 30 s: well past where the page's recording ends
MATCH = 256          # samples that place the recording in the runner's sound
MAX_RESTARTS = 2     # a loaded machine may stall the page once or twice

# Every buffer a source node starts: its first channel as 16-bit values, and when.
RECORDER = """
window.soundPieces = [];
(function () {
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when) {
    var data = this.buffer.getChannelData(0), samples = new Array(data.length);
    for (var i = 0; i < data.length; i++) samples[i] = Math.round(data[i] * 32768);
    window.soundPieces.push({ when: when || 0, rate: this.buffer.sampleRate, samples: samples });
    return start.apply(this, arguments);
  };
})();
"""


def runner_sound(host, work):
    keys = os.path.join(work, "wait.keys")
    with open(keys, "w") as f:
        f.write("wait %d\n" % RUNNER_FRAMES)
    wav = os.path.join(work, "runner.wav")
    subprocess.run([os.path.abspath(host), "--headless", "--keys", keys, "--dir", work, "--wav", wav,
                    "--max-frames", str(RUNNER_FRAMES)], cwd=work, timeout=300, stdout=subprocess.DEVNULL)
    with wave.open(wav) as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            fail("the runner's WAV is not 16-bit mono")
        samples = array("h", w.readframes(w.getnframes()))
        return w.getframerate(), list(samples)


def page_sound(web_dir, page):
    with browser.Site(web_dir) as site:
        b = devtools.Browser(1024, 768)
        try:
            b.send("Page.addScriptToEvaluateOnNewDocument", source=RECORDER)
            b.open(site.url(page))
            b.wait_for("!!document.getElementById('status') && document.title.indexOf('ended') < 0")
            time.sleep(0.5)
            b.click("#picture")  # the visitor's first gesture: the sound starts
            b.wait_for("window.soundPieces.length > 0", timeout=30, what="the first piece of sound")
            time.sleep(SECONDS)
            return b.eval("window.soundPieces")
        finally:
            b.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--host", required=True)
    parser.add_argument("--page", default="requester.html")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="web-sound-")
    rate, expected = runner_sound(args.host, work)
    pieces = page_sound(args.web_dir, args.page)
    if any(p["rate"] != rate for p in pieces):
        fail("the page plays at %s Hz, the runner renders at %d" % (sorted({p["rate"] for p in pieces}), rate))
    got = [s for p in pieces for s in p["samples"]]
    if len(got) < rate * SECONDS // 2:
        fail("the page handed over only %d samples in %d s" % (len(got), SECONDS))
    # Where the recording begins in the runner's sound, found by its first sound
    # that is not silence.
    k = next((i for i, g in enumerate(got[:-MATCH]) if abs(g) > 1), None)
    if k is None:
        fail("the page handed over nothing but silence")
    at = next((o for o in range(k, len(expected) - len(got) + k + 1)
               if abs(expected[o] - got[k]) <= 1 and all(abs(expected[o + i] - got[k + i]) <= 1 for i in range(MATCH))),
              None)
    if at is None:
        fail("the page's samples %d.. are nowhere in the runner's sound" % k)
    start = at - k
    worst = max(abs(expected[start + i] - g) for i, g in enumerate(got))
    if worst > 1:
        first = next(i for i, g in enumerate(got) if abs(expected[start + i] - g) > 1)
        fail("sample %d of the page's sound is %d, the runner's %d (after %d that agree)"
             % (first, got[first], expected[start + first], first))
    restarts = sum(1 for a, b in zip(pieces, pieces[1:])
                   if abs(b["when"] - (a["when"] + len(a["samples"]) / rate)) > 0.5 / rate)
    if restarts > MAX_RESTARTS:
        fail("%d of %d pieces do not start where the one before ends" % (restarts, len(pieces)))
    print("ok: %d samples in %d pieces from the runner's sample %d on, at most %d LSB apart, %d restart(s)"
          % (len(got), len(pieces), start, worst, restarts))


if __name__ == "__main__":
    main()
