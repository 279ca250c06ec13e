// The page's keyboard, for every visitor. Keys that are not characters (arrows,
// Enter, Esc, F-keys, Ctrl and Alt chords) go to the PC by their position, as a
// PC keyboard's scan codes. A character goes by its value, whatever the
// visitor's layout: the program (frontends/common/typing.cpp) types it with the
// key a US PC keyboard has for it, or with Alt and its code page 437 number on
// the keypad. So do the system keyboard of a phone (through the input element
// over the picture), paste, and the on-screen keys' Backspace and Enter.
"use strict";

var PageKeys = (function () {
  // KeyboardEvent.code -> the PC keyboard's set-1 make code; "e" marks a grey key
  // (sent with E0h first), as the native window maps SDL's key positions.
  var SCAN_CODES = {
    Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
    Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
    Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
    KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
    BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
    KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
    Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
    KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
    Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
    CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
    F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
    Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C,
    Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51,
    Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57, F12: 0x58,
    NumpadEnter: "e1C", ControlRight: "e1D", NumpadDivide: "e35", AltRight: "e38",
    Home: "e47", ArrowUp: "e48", PageUp: "e49", ArrowLeft: "e4B", ArrowRight: "e4D",
    End: "e4F", ArrowDown: "e50", PageDown: "e51", Insert: "e52", Delete: "e53",
  };
  // A phone's system keyboard often names its keys without a position.
  var CODE_OF_KEY = {
    Escape: "Escape", Tab: "Tab", Enter: "Enter", Backspace: "Backspace", Delete: "Delete",
    ArrowUp: "ArrowUp", ArrowDown: "ArrowDown", ArrowLeft: "ArrowLeft", ArrowRight: "ArrowRight",
    Home: "Home", End: "End", PageUp: "PageUp", PageDown: "PageDown",
  };
  // The browser keeps these for itself (reload, full screen, its tools).
  var BROWSER_KEYS = /^F([1-9]|1[0-2])$/;
  var NOTE_MS = 4000;  // how long "not typed" stays up

  function scanOf(code) {
    var s = SCAN_CODES[code];
    if (s === undefined) return null;
    if (typeof s === "number") return { scan: s, extended: false };
    return { scan: parseInt(s.slice(1), 16), extended: true };
  }

  // The character a key event types, by value; null for a key that is none (a
  // name such as "Enter" or "Dead") and for a Ctrl, Alt or Meta chord. AltGr is
  // a layout's level, not a chord: its "@" is a character.
  function characterOf(e) {
    if (Array.from(e.key).length !== 1) return null;
    var altGraph = e.getModifierState && e.getModifierState("AltGraph");
    if (e.metaKey || ((e.ctrlKey || e.altKey) && !altGraph)) return null;
    return e.key;
  }

  function isPaste(e) {
    var v = e.code === "KeyV" || e.key === "v" || e.key === "V";
    return (e.ctrlKey && !e.altKey && v) || (e.shiftKey && e.code === "Insert");
  }

  function Keys(page) {
    this.page = page;
    this.held = {};       // codes down now by position, to let go of on blur and keyup
    this.typing = document.getElementById("typing");
    this.note = document.getElementById("typing-note");
    this.noteTimer = null;
    this.listen();
  }

  Keys.prototype.module = function () {
    var page = this.page;
    return page.module && !page.scripted ? page.module : null;
  };

  Keys.prototype.listen = function () {
    var keys = this, typing = this.typing;
    document.addEventListener("keydown", function (e) { keys.key(e, true); });
    document.addEventListener("keyup", function (e) { keys.key(e, false); });
    window.addEventListener("blur", function () { keys.releaseAll(); });
    // Paste, wherever the focus is; Ctrl+V and Shift+Insert bring it here.
    document.addEventListener("paste", function (e) {
      if (!keys.module()) return;
      e.preventDefault();
      keys.type(e.clipboardData ? e.clipboardData.getData("text/plain") : "");
    });
    // What a system keyboard inserts into the input element goes to the PC and
    // never stays in the element; a word it composes goes when it is done.
    typing.addEventListener("beforeinput", function (e) {
      if (!keys.module()) return;
      var key = { insertLineBreak: "Enter", insertParagraph: "Enter", deleteContentBackward: "Backspace",
                  deleteContentForward: "Del" }[e.inputType];
      if (key) {
        e.preventDefault();
        keys.typeKey(key);
      } else if (/^insert(Text|ReplacementText|FromDrop)$/.test(e.inputType) && e.cancelable) {
        e.preventDefault();
        keys.type(e.data !== null ? e.data : e.dataTransfer ? e.dataTransfer.getData("text/plain") : "");
      }
    });
    typing.addEventListener("compositionend", function (e) {
      if (keys.module()) keys.type(e.data || "");
      typing.value = "";
    });
    typing.addEventListener("input", function (e) {
      if (e.isComposing || !typing.value) return;
      if (keys.module()) keys.type(typing.value);
      typing.value = "";
    });
  };

  Keys.prototype.key = function (e, down) {
    var module = this.module();
    if (!module) return;  // before and after a run, and while a key script plays
    // An input method's key, or a dead key (^ before o): the character comes later,
    // composed, and the key itself is none.
    if (e.isComposing || e.keyCode === 229 || e.key === "Dead") return;
    if (down && isPaste(e)) {
      // The browser pastes into the focused input element and the paste event
      // brings the text; the V or Insert never reaches the PC.
      this.focusTyping();
      return;
    }
    var ch = characterOf(e);
    if (ch !== null && !this.held[e.code]) {
      if (down) {
        e.preventDefault();
        this.type(ch);
      }
      return;
    }
    var code = e.code || CODE_OF_KEY[e.key] || "";
    if (code === "AltRight" && e.key === "AltGraph") return;  // a layout's level shift
    var isBreak = code === "Pause" && e.ctrlKey;
    var key = scanOf(code);
    var chord = e.ctrlKey || e.altKey || e.metaKey;  // the browser's shortcuts stay its own
    if (isBreak || (key && !chord && !BROWSER_KEYS.test(code))) e.preventDefault();
    if (isBreak) {
      if (down) {
        module._WebBreakKey();
        this.page.typed();
      }
      return;
    }
    if (!key || (down && e.repeat)) return;  // the PC's keyboard repeats on its own
    if (down) {
      this.held[code] = key;
      this.page.typed();
    } else if (this.held[code]) {
      delete this.held[code];
    } else {
      return;  // its press was a character, typed by value
    }
    (down ? module._WebScanDown : module._WebScanUp)(key.scan, key.extended);
  };

  // An on-screen key, by the code its keyboard key has: pressed and let go as that key.
  Keys.prototype.press = function (code, down) {
    var module = this.module(), key = scanOf(code);
    if (!module || !key) return;
    if (down) {
      this.held[code] = key;
      this.page.typed();
      module._WebScanDown(key.scan, key.extended);
    } else if (this.held[code]) {
      delete this.held[code];
      module._WebScanUp(key.scan, key.extended);
    }
  };

  Keys.prototype.releaseAll = function () {
    var module = this.page.module;
    for (var code in this.held) {
      if (module) module._WebScanUp(this.held[code].scan, this.held[code].extended);
    }
    this.held = {};
  };

  // Text by value, one character a frame; what DOS has no character for is left
  // out, and the page says so for a while.
  Keys.prototype.type = function (text) {
    var module = this.module();
    if (!module || !text) return;
    var missing = [];
    Array.from(text).forEach(function (ch) {
      if (!module._WebType(ch.codePointAt(0)) && missing.indexOf(ch) < 0) missing.push(ch);
    });
    this.page.typed();
    if (missing.length) this.say(missing.map(function (ch) { return "\u201C" + ch + "\u201D"; }).join(" ") +
                                 " not typed: DOS has no such character.");
  };

  // Enter, Backspace or Del from the system keyboard, in its turn after the text.
  var TYPED_KEYS = { Enter: 0, Backspace: 1, Del: 2 };
  Keys.prototype.typeKey = function (name) {
    var module = this.module();
    if (!module) return;
    module._WebTypeKey(TYPED_KEYS[name]);
    this.page.typed();
  };

  Keys.prototype.say = function (text) {
    var note = this.note;
    note.textContent = text;
    clearTimeout(this.noteTimer);
    this.noteTimer = setTimeout(function () { note.textContent = ""; }, NOTE_MS);
  };

  // The input element takes the focus, which raises a phone's system keyboard.
  Keys.prototype.focusTyping = function () {
    this.typing.focus({ preventScroll: true });
  };

  return Keys;
})();
