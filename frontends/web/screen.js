// Where the picture and the keys go, on any screen. The picture is 4:3, the
// largest that fits, on whole device pixels. In portrait it takes the full width
// and the keys sit under it; on a landscape phone it fills the height and the
// keys and the bar stand beside it. Where the 80 columns come out too narrow to
// read, the picture is shown twice as large around the text cursor, which it
// follows. On a touch screen (or at the "keys" button) a bar of the keys a form
// needs shows under the picture, and a tap on the picture raises the system
// keyboard (keys.js takes what it types).
"use strict";

var PageScreen = (function () {
  var ZOOM_BELOW = 600;     // CSS px of picture width under which the text is too small
  var SIDE_ROOM = 150;      // CSS px beside a full-height picture for the keys and the bar
  var FOLLOW_MS = 100;      // how often the zoom looks where the cursor is
  var COLUMNS = 80, ROWS = 25;

  function $(id) { return document.getElementById(id); }

  function Screen(page) {
    this.page = page;
    this.canvas = $("picture");
    this.stage = $("stage");
    this.zoomWanted = true;  // the visitor may turn the zoom off
    this.cursor = -1;
    this.touch = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
    document.body.classList.toggle("touch", this.touch);
    $("keys").hidden = !this.touch;
    this.listen();
    this.fit();
    var screen = this;
    setInterval(function () { screen.follow(); }, FOLLOW_MS);
  }

  Screen.prototype.listen = function () {
    var screen = this, keys = this.page.keys;
    window.addEventListener("resize", function () { screen.fit(); });
    // The bar grows when a file is offered or a message is long: the stage shrinks.
    new ResizeObserver(function () { screen.place(); }).observe(this.stage);
    $("keyboard").addEventListener("click", function () {
      var bar = $("keys");
      bar.hidden = !bar.hidden;
      if (!bar.hidden) keys.focusTyping();
      screen.fit();
    });
    Array.prototype.forEach.call(document.querySelectorAll("#keys button[data-code]"), function (button) {
      var code = button.dataset.code;
      button.addEventListener("pointerdown", function (e) {
        button.setPointerCapture(e.pointerId);
        keys.press(code, true);
      });
      ["pointerup", "pointercancel", "lostpointercapture"].forEach(function (type) {
        button.addEventListener(type, function () { keys.press(code, false); });
      });
    });
    // The keys bar never takes the focus from the input element, so the system
    // keyboard stays up while its keys are tapped.
    ["touchstart", "mousedown"].forEach(function (type) {
      $("keys").addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
    });
    $("system-keyboard").addEventListener("click", function () { keys.focusTyping(); });
    $("zoom").addEventListener("click", function () {
      screen.zoomWanted = !screen.zoomWanted;
      screen.fit();
    });
  };

  // The layout for the window as it is now.
  Screen.prototype.fit = function () {
    var body = document.body, width = window.innerWidth, height = window.innerHeight;
    var portrait = height > width;
    var side = !portrait && (this.touch || height < 500) && width - height * 4 / 3 >= SIDE_ROOM;
    body.classList.toggle("portrait", portrait);
    body.classList.toggle("side", side);
    this.stage.style.height = portrait ? Math.ceil(width * 3 / 4) + "px" : "";
    this.stage.style.width = side ? Math.ceil(height * 4 / 3) + "px" : "";  // the panel takes the rest
    this.place();
  };

  // The picture in the stage: whole, or twice as large around the cursor.
  Screen.prototype.place = function () {
    var stage = this.stage, ratio = window.devicePixelRatio || 1;
    var stageW = stage.clientWidth * ratio, stageH = stage.clientHeight * ratio;
    var width = Math.floor(Math.min(stageW, stageH * 4 / 3));
    var height = Math.floor(width * 3 / 4);
    var left = Math.floor((stageW - width) / 2), top = Math.floor((stageH - height) / 2);
    var zoom = this.zoomWanted && this.cursor >= 0 && width / ratio < ZOOM_BELOW;
    $("zoom").classList.toggle("off", !(this.cursor >= 0 && width / ratio < ZOOM_BELOW));
    $("zoom").classList.toggle("on", zoom);
    if (zoom) {
      var column = this.cursor % COLUMNS, row = Math.floor(this.cursor / COLUMNS);
      width *= 2;
      height *= 2;
      left = clamp(Math.round(stageW / 2 - (column + 0.5) * width / COLUMNS), stageW - width, 0);
      top = clamp(Math.round(stageH / 2 - (row + 0.5) * height / ROWS), stageH - height, 0);
    }
    this.canvas.classList.toggle("zoomed", zoom);
    var style = this.canvas.style;
    style.width = width / ratio + "px";
    style.height = height / ratio + "px";
    style.left = left / ratio + "px";
    style.top = top / ratio + "px";
  };

  function clamp(value, low, high) { return Math.max(low, Math.min(high, value)); }

  // The zoom follows the cursor from cell to cell.
  Screen.prototype.follow = function () {
    var module = this.page.module;
    var cursor = module ? module._WebCursor() : -1;
    if (cursor === this.cursor) return;
    this.cursor = cursor;
    this.canvas.dataset.cursor = cursor;  // row * 80 + column, -1 when off
    this.place();
  };

  return Screen;
})();
