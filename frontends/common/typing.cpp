#include "frontends/common/typing.h"
#include <deque>
#include <memory>
#include "base/cp437.h"
#include "frontends/common/key_names.h"
#include "platform/host/machine.h"

namespace frontend {

using namespace host;

namespace {
const uint8_t AltCodeDigits = 3;

// The key name of a code a US key types; empty when none does.
std::string KeyNameOf(uint8_t code) {
    std::string name = code == ' ' ? std::string("Space") : std::string(1, char(code));
    return code >= 0x20 && code < 0x7F && KnownKey(name) ? name : std::string();
}

// The BIOS's shift flags at 40:17h.
const uint32_t ShiftFlags = 0x417;
const uint8_t RightShiftFlag = 0x01, LeftShiftFlag = 0x02, CtrlFlag = 0x04, AltFlag = 0x08, CapsFlag = 0x40;

// A character goes in with the modifiers its US key needs and no others: a Shift
// held for another layout's key, Caps Lock on, or the Alt and Ctrl of an AltGr
// would make it another character or a chord. What is let go stays up (the
// person's next key by position brings its own). True when it pressed a Shift
// of its own, to let go with the key.
bool SetModifiersFor(uint8_t code) {
    const uint8_t flags = Memory()[ShiftFlags];
    uint8_t scan;
    bool shifted;
    if (!CharScan(char(code), scan, shifted)) return false;
    bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    bool wantShift = shifted != (letter && (flags & CapsFlag));
    if (flags & CtrlFlag) {
        ScanUp(ScanCtrl, false);
        ScanUp(ScanCtrl, true);
    }
    if (flags & AltFlag) {
        ScanUp(ScanAlt, false);
        ScanUp(ScanAlt, true);
    }
    if (!wantShift && (flags & LeftShiftFlag)) ScanUp(ScanLShift, false);
    if (!wantShift && (flags & RightShiftFlag)) ScanUp(ScanRShift, false);
    if (wantShift && !(flags & (LeftShiftFlag | RightShiftFlag))) {
        ScanDown(ScanLShift, false);
        return true;
    }
    return false;
}

bool IsLineBreak(char32_t ch) { return ch == U'\r' || ch == U'\n' || ch == 0x2028 || ch == 0x2029; }

// Text waiting to be typed, and the event that types its next character. The
// event holds the pump; when the event is gone (the text is all typed, or the
// machine was reset and its clock emptied) the pump goes with it.
struct Typed {
    uint8_t code;     // a character's code page 437 byte, or
    std::string key;  // a key's name (Backspace, Enter), pressed in its turn
};
std::deque<Typed> Waiting;
bool Pumping;
struct Pump {
    ~Pump() {
        Pumping = false;
        Waiting.clear();
    }
};

void TypeNext(uint64_t frame, const std::shared_ptr<Pump>& pump) {
    if (Waiting.empty()) return;
    Typed t = Waiting.front();
    Waiting.pop_front();
    uint64_t frames = 1;
    if (t.key.empty()) {
        frames = TypeCode(frame, t.code);
    } else {
        std::string key = t.key;
        AtTime(KeyTime(frame, 0), [key] { KeyDown(key); });
        AtTime(KeyRelease(frame, 0), [key] { KeyUp(key); });
    }
    uint64_t next = frame + frames;
    At(next, [next, pump] { TypeNext(next, pump); });
}
}  // namespace

bool TypedCode(char32_t ch, uint8_t& code) { return base::UnicodeToCp437(ch, code) && code != 0; }

bool TypedCode(const std::string& utf8, uint8_t& code) {
    bool ok;
    std::u32string chars = base::DecodeUtf8(utf8, ok);
    return ok && chars.size() == 1 && TypedCode(chars[0], code);
}

uint64_t KeyTime(uint64_t frame, uint16_t keyLine) {
    return FrameStart(frame) + (FrameStart(frame + 1) - FrameStart(frame)) * keyLine / FrameLines;
}

uint64_t KeyRelease(uint64_t frame, uint16_t keyLine) {
    return KeyTime(frame, keyLine) + (FrameStart(frame + 1) - FrameStart(frame)) / 2;
}

uint64_t CodeFrames(uint8_t code) { return KeyNameOf(code).empty() ? AltCodeDigits : 1; }

uint64_t TypeCode(uint64_t frame, uint8_t code, uint16_t keyLine) {
    std::string name = KeyNameOf(code);
    if (!name.empty()) {
        // A letter by its key alone: whether Shift goes with it is SetModifiersFor's.
        if (code >= 'A' && code <= 'Z') name[0] = char(code - 'A' + 'a');
        auto ownShift = std::make_shared<bool>(false);
        AtTime(KeyTime(frame, keyLine), [name, code, ownShift] {
            *ownShift = SetModifiersFor(code);
            KeyDown(name);
        });
        AtTime(KeyRelease(frame, keyLine), [name, ownShift] {
            KeyUp(name);
            if (*ownShift) ScanUp(ScanLShift, false);
        });
        return 1;
    }
    // Alt goes down with the first digit and up with the last, in one event each:
    // a key event runs what else is due before its own code goes out.
    for (uint8_t i = 0, scale = 100; i < AltCodeDigits; i++, scale /= 10) {
        uint8_t digit = uint8_t(code / scale % 10);
        bool first = i == 0, last = i == AltCodeDigits - 1;
        AtTime(KeyTime(frame + i, keyLine), [digit, first] {
            if (first) AltDown();
            KeypadDown(digit);
        });
        AtTime(KeyRelease(frame + i, keyLine), [digit, last] {
            KeypadUp(digit);
            if (last) AltUp();
        });
    }
    return AltCodeDigits;
}

namespace {
void Start() {
    if (!Pumping && !Waiting.empty()) {
        Pumping = true;
        // From the next frame's edge: a key pressed and let go before the program
        // polls again would never be seen held on port 60h.
        TypeNext(RetraceCount() + 1, std::make_shared<Pump>());
    }
}
}  // namespace

size_t TypeText(const std::u32string& text) {
    size_t untyped = 0;
    for (char32_t ch : text) {
        uint8_t code;
        if (IsLineBreak(ch)) continue;
        if (TypedCode(ch, code)) Waiting.push_back(Typed{code, std::string()});
        else untyped++;
    }
    Start();
    return untyped;
}

void TypeKey(const std::string& name) {
    if (!KnownKey(name)) return;
    Waiting.push_back(Typed{0, name});
    Start();
}

bool TypingPending() { return !Waiting.empty(); }

}  // namespace frontend
