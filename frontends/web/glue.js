// The wasm side's calls into the page (web_frontend.cpp). Each instance of the
// program has its own Module; Module.page is the page that runs it (page.js).
mergeInto(LibraryManager.library, {
  WebPresent: function (rgba, width, height) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
  },
  WebSound: function (samples, count, rate) {
    Module.page.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
  },
  WebNextAnimationFrame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      // A display frame; where none comes though the page is shown (a headless
      // browser making a preview picture, which hardly draws) a timer stands in.
      // A hidden page gets neither, and the program waits.
      var timer = null;
      var frame = requestAnimationFrame(function (t) {
        clearTimeout(timer);
        wakeUp(t);
      });
      if (document.visibilityState === "visible") {
        timer = setTimeout(function () {
          cancelAnimationFrame(frame);
          wakeUp(performance.now());
        }, 50);
      }
    });
  },
  WebYield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      // A message, not a timer: timers nested this deep wait 4 ms each.
      var channel = new MessageChannel();
      channel.port1.onmessage = function () { wakeUp(); };
      channel.port2.postMessage(0);
    });
  },
  // A key script's shot: the browser's own PNG encoder, into the captures.
  WebSavePng: function (path, rgba, width, height) {
    return Module.page.savePng(UTF8ToString(path), HEAPU8.subarray(rgba, rgba + width * height * 4),
                               width, height) ? 1 : 0;
  },
  WebEnded: function (code) {
    Module.page.ended(code);
  },
});
