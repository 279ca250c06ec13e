// The page around one of the programs: the picture on a canvas, the keyboard,
// the song through Web Audio, the files the program writes as downloads, and the
// key-script mode (PAGE?keys=FILE) for automation. The program itself is the
// wasm module (ProgramModule, from apply.js or requester.js); it calls back into
// this page through glue.js.
"use strict";

(function () {
  var DOS_DIR = "/dos";           // the program's working directory
  var CAPTURES_DIR = "/captures";  // where a key script's shot and screen files go
  var KEYS_FILE = "/keys";
  var SOUND_PIECE_MS = 28;  // two frames: the sound handed over at a time

  function $(id) { return document.getElementById(id); }

  function base64(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function Page() {
    this.canvas = $("picture");
    this.context = this.canvas.getContext("2d");
    this.image = null;
    this.params = new URLSearchParams(location.search);
    this.keysFile = this.params.get("keys");
    this.module = null;
    this.audio = null;
    this.soundRate = 44100;
    this.soundAt = 0;        // where the next piece of sound goes on the audio clock
    this.pending = null;     // samples not yet handed to the browser, and their count
    this.pendingCount = 0;
    this.played = [];        // pieces handed over: {buffer, end on the audio clock}
    this.lists = [           // the files offered under the picture
      { dir: DOS_DIR, line: "files-line", links: "files", report: "dos-file", files: {} },
      { dir: CAPTURES_DIR, line: "captures-line", links: "captures", report: "capture", files: {} },
    ];
    this.firstFrame = true;
    this.title = document.title;
    this.scripted = false;   // a key script plays: the person's keys wait
    this.unsaved = false;    // typed at since the program last wrote a file
    this.keys = new PageKeys(this);
    this.screen = new PageScreen(this);
    this.listen();
  }

  Page.prototype.listen = function () {
    var page = this;
    // Sound may start at a gesture the browser counts: a key (not Esc), a click,
    // a tap's end. Capturing, so no handler of the page is before it.
    ["keydown", "pointerup", "click", "touchend"].forEach(function (type) {
      window.addEventListener(type, function () { page.startSound(); }, true);
    });
    window.addEventListener("beforeunload", function (e) {
      if (!page.module || page.scripted || !page.unsaved) return;
      e.preventDefault();  // the browser asks before the answers are lost
      e.returnValue = "";
    });
    $("run-again").addEventListener("click", function (e) {
      e.currentTarget.blur();  // keys go to the program, not to the button
      page.run(false);
    });
    var breakButton = $("ctrl-break");
    if (breakButton) {
      breakButton.addEventListener("click", function (e) {
        e.currentTarget.blur();
        if (page.module && !page.scripted) {
          page.module._WebCtrlBreak();
          page.typed();
        }
      });
    }
  };

  // The person typed at the program: leaving now would lose it.
  Page.prototype.typed = function () {
    this.unsaved = true;
  };

  // Browsers let a page make sound only after a gesture; the note stays until
  // the sound really runs, and keeps its place when it goes, so nothing moves.
  Page.prototype.startSound = function () {
    if (!this.module || this.scripted) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;  // Esc, a pointer down
    if (!this.audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var audio = this.audio = new Context({ sampleRate: this.soundRate });
      this.soundAt = 0;
      audio.onstatechange = function () {
        console.log("sound " + audio.state + " at " + audio.sampleRate + " Hz");
        if (audio.state === "running") $("sound-note").style.visibility = "hidden";
      };
    }
    if (this.audio.state === "suspended") this.audio.resume();
  };

  // The picture lies in the program's memory: the canvas takes the rows that
  // changed straight from there, through an ImageData over that memory (made
  // anew when the memory grew or the picture moved or changed its size).
  Page.prototype.present = function (memory, at, width, height, top, bottom) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.image = null;
    }
    var image = this.image;
    if (!image || image.data.buffer !== memory || image.data.byteOffset !== at) {
      image = this.image = new ImageData(new Uint8ClampedArray(memory, at, width * height * 4), width, height);
    }
    this.context.putImageData(image, 0, 0, 0, top, width, bottom - top);
    if (this.firstFrame) {
      this.firstFrame = false;
      console.log("first frame " + Math.round(performance.now()) + " ms after the page began loading");
    }
  };

  // The sound goes to the browser in pieces of a few frames, not one a frame:
  // each piece is a node of the audio graph, and each node costs the browser
  // more than the samples in it. Buffers of a piece's length are used again once
  // played.
  Page.prototype.sound = function (samples, rate) {
    this.soundRate = rate;
    var audio = this.audio;
    if (!audio || audio.state !== "running") return;
    var piece = Math.round(rate * SOUND_PIECE_MS / 1000);
    if (!this.pending || this.pending.length < piece + samples.length) {
      this.pending = new Float32Array(piece + samples.length);
      this.pendingCount = 0;
    }
    for (var i = 0; i < samples.length; i++) this.pending[this.pendingCount++] = samples[i] / 32768;
    if (this.pendingCount < piece) return;
    var count = this.pendingCount;
    this.pendingCount = 0;
    var now = audio.currentTime, buffer = null;
    // A buffer is free once the clock has passed its end.
    for (var p = 0; p < this.played.length && this.played[p].end < now; p++) {
      if (this.played[p].buffer.length === count) {
        buffer = this.played.splice(p, 1)[0].buffer;
        break;
      }
    }
    if (!buffer) buffer = audio.createBuffer(1, count, rate);
    buffer.copyToChannel(this.pending.subarray(0, count), 0);
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    // A little ahead of the audio clock; after a stall start afresh rather than
    // play late sound or let the queue grow.
    if (this.soundAt < now || this.soundAt > now + 0.25) this.soundAt = now + 0.05;
    source.start(this.soundAt);
    this.soundAt += buffer.duration;
    this.played.push({ buffer: buffer, end: this.soundAt });
    if (this.played.length > 32) this.played.shift();  // lengths that did not come again
  };

  // Every file in the DOS working directory (and every capture) as a download
  // under the picture, renewed whenever it is written again.
  Page.prototype.listFiles = function () {
    var FS = this.module && this.module.FS;
    if (!FS) return;
    for (var l = 0; l < this.lists.length; l++) {
      var list = this.lists[l];
      var names = FS.readdir(list.dir).filter(function (n) { return n !== "." && n !== ".."; }).sort();
      for (var i = 0; i < names.length; i++) this.offer(FS, list, names[i]);
      $(list.line).hidden = Object.keys(list.files).length === 0;
    }
  };

  Page.prototype.offer = function (FS, list, name) {
    var path = list.dir + "/" + name, stat = FS.stat(path);
    var stamp = stat.mtime.getTime() + ":" + stat.size, file = list.files[name];
    if (file && file.stamp === stamp) return;
    if (!file) {
      file = list.files[name] = { link: document.createElement("a"), shown: this.dosName(name) };
      file.link.download = file.shown;
      $(list.links).appendChild(file.link);
    } else {
      URL.revokeObjectURL(file.link.href);
    }
    var bytes = FS.readFile(path);
    file.stamp = stamp;
    file.bytes = bytes;
    file.link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    file.link.textContent = file.shown + " (" + bytes.length + " bytes)";
    if (list.dir === DOS_DIR) this.unsaved = false;
  };

  // A DOS file name as the DOS screen shows it: the file system holds each of its
  // bytes 80h..FFh as the character of that number, which code page 437 turns
  // into the one it draws (Z\x94RK_THE.FRM is ZöRK_THE.FRM).
  Page.prototype.dosName = function (name) {
    var module = this.module;
    return Array.from(name).map(function (ch) {
      var c = ch.codePointAt(0);
      return c >= 0x80 && c <= 0xFF ? String.fromCodePoint(module._WebCharacter(c)) : ch;
    }).join("");
  };

  // A run starts with no file offered: the earlier run's are gone.
  Page.prototype.clearFiles = function () {
    for (var l = 0; l < this.lists.length; l++) {
      var list = this.lists[l];
      for (var name in list.files) {
        URL.revokeObjectURL(list.files[name].link.href);
        list.files[name].link.remove();
      }
      list.files = {};
      $(list.line).hidden = true;
    }
  };

  Page.prototype.savePng = function (path, rgba, width, height) {
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext("2d"), image = context.createImageData(width, height);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    var data = atob(canvas.toDataURL("image/png").split(",")[1]);
    var bytes = new Uint8Array(data.length);
    for (var i = 0; i < data.length; i++) bytes[i] = data.charCodeAt(i);
    try {
      this.module.FS.writeFile(path, bytes);
      return true;
    } catch (e) {
      return false;
    }
  };

  Page.prototype.ended = function (code) {
    this.listFiles();
    this.finish("The program has ended (exit code " + code + ").", code);
  };

  // The run is over (or never began): the last screen stays, the keys are the
  // browser's, and a person may start the program afresh.
  Page.prototype.finish = function (message, code) {
    $("sound-note").style.visibility = "hidden";
    this.keys.releaseAll();
    this.module = null;
    $("status").textContent = message;
    document.title = this.title + " (ended)";
    $("run-again").hidden = false;
    if ($("ctrl-break")) $("ctrl-break").hidden = true;
    if (this.keysFile) this.report(code);
    this.keysFile = null;  // a run again is for a person
  };

  // The key-script mode's result: each file in base64 (the program's, then the
  // captures), then the exit code.
  Page.prototype.report = function (code) {
    var out = $("results");
    out.textContent = "";
    for (var l = 0; l < this.lists.length; l++) {
      var files = this.lists[l].files, names = Object.keys(files).sort();
      for (var i = 0; i < names.length; i++) {
        var pre = document.createElement("pre");
        pre.className = this.lists[l].report;
        pre.dataset.name = files[names[i]].shown;
        pre.textContent = base64(files[names[i]].bytes);
        out.appendChild(pre);
      }
    }
    var exit = document.createElement("pre");
    exit.id = "exit-code";
    exit.textContent = String(code);
    out.appendChild(exit);
  };

  // One run of the program in a fresh instance of the module.
  Page.prototype.run = function (scripted) {
    var page = this, args = ["--dir", DOS_DIR];
    this.scripted = scripted;
    this.unsaved = false;
    this.clearFiles();
    $("run-again").hidden = true;
    document.title = this.title;
    if ($("ctrl-break")) $("ctrl-break").hidden = false;
    $("status").textContent = "";
    var maxFrames = this.params.get("max-frames");
    if (maxFrames !== null) args.push("--max-frames", maxFrames);
    var script = Promise.resolve(null);
    if (scripted) {
      args.push("--keys", KEYS_FILE);
      script = fetch(this.keysFile).then(function (r) {
        if (!r.ok) throw new Error("cannot read " + page.keysFile + " (" + r.status + ")");
        return r.arrayBuffer();  // bytes, as the headless runner reads the script
      });
      $("status").textContent = "Running the key script " + this.keysFile + " ...";
    }
    script.then(function (keys) {
      return ProgramModule({
        page: page,
        arguments: args,
        preRun: [function (m) {
          page.module = m;  // before main: the program calls back from its first frame on
          m.FS.mkdir(DOS_DIR);
          m.FS.mkdir(CAPTURES_DIR);
          m.FS.chdir(CAPTURES_DIR);  // a key script names its captures relative to here
          if (keys !== null) m.FS.writeFile(KEYS_FILE, new Uint8Array(keys));
        }],
        print: function (text) { console.log(text); },
        printErr: function (text) { console.warn(text); $("status").textContent = text; },
      });
    }).catch(function (error) {
      page.finish(String(error.message || error), 2);
    });
  };

  window.addEventListener("DOMContentLoaded", function () {
    var page = new Page();
    page.run(page.keysFile !== null);
  });
})();
