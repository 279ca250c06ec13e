// The wasm side's calls into the page (web_frontend.cpp). Each instance of the
// program has its own Module; Module.page is the page that runs it (page.js).
mergeInto(LibraryManager.library, {
  // The picture in wasm memory, rows [top, bottom) new.
  WebPresent: function (rgba, width, height, top, bottom) {
    Module.page.present(HEAPU8.buffer, rgba, width, height, top, bottom);
  },
  WebFilesChanged: function () {
    Module.page.listFiles();
  },
  WebSound: function (samples, count, rate) {
    Module.page.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
  },
  // A timer, not the display's frames: a page that waits for every display frame
  // keeps the browser drawing. Timers also come where display frames hardly do
  // (a headless browser making a preview picture). A hidden page waits until it
  // is shown again, as for a display frame (timers there come once a second at best).
  WebSleepUntil: function (due) {
    return Asyncify.handleSleep(function (wakeUp) {
      function wait() {
        if (document.hidden) {
          document.addEventListener("visibilitychange", wait, { once: true });
          return;
        }
        setTimeout(wakeUp, Math.max(0, due - performance.now()));
      }
      wait();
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
