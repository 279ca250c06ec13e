// The BIOS keyboard: INT 09h turning the keyboard's codes into scan:ascii words
// in the 15-key buffer and the shift flags at 40:17h, INT 1Bh on Ctrl-Break,
// INT 16h for the program.
#include <deque>
#include "platform/host/bios/keyboard.h"
#include "platform/host/hardware/clock.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
const size_t BufferKeys = 15;  // 16 slots, one kept free

// A US keyboard: the character of each scan code, without and with Shift.
struct CharKey {
    uint8_t scan;
    char normal, shifted;
};
const CharKey CharKeys[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};

// Keys with a fixed BIOS word: the same with or without Shift.
struct WordKey {
    uint8_t scan;
    uint16_t word;
};
const WordKey WordKeys[] = {
    {0x01, 0x011B}, {0x0E, 0x0E08}, {0x0F, 0x0F09}, {0x1C, 0x1C0D}, {0x37, 0x372A},
    {0x4A, 0x4A2D}, {0x4E, 0x4E2B}, {0x47, 0x4700}, {0x48, 0x4800}, {0x49, 0x4900},
    {0x4B, 0x4B00}, {0x4C, 0x4C00}, {0x4D, 0x4D00}, {0x4F, 0x4F00}, {0x50, 0x5000},
    {0x51, 0x5100}, {0x52, 0x5200}, {0x53, 0x5300}, {0x57, 0x8500}, {0x58, 0x8600},
};

std::deque<uint16_t> Buffer;
bool PrefixE0;
bool Shift[2], Ctrl, Alt, CapsLock;
uint8_t AltNumber;  // the code typed so far with Alt held on the keypad, modulo 256
void (*BreakHook)();

int KeypadDigit(uint8_t scan, bool extended) {
    for (int d = 0; d < 10 && !extended; d++)
        if (ScanKeypad[d] == scan) return d;
    return -1;
}

void UpdateShiftFlags() {
    uint8_t f = uint8_t((Shift[1] ? 0x01 : 0) | (Shift[0] ? 0x02 : 0) | (Ctrl ? 0x04 : 0) | (Alt ? 0x08 : 0) |
                        (CapsLock ? 0x40 : 0));
    pc::PokeB(pc::Far(0x40, 0x17), f);
}

void Store(uint16_t word) {
    if (Buffer.size() < BufferKeys) Buffer.push_back(word);  // a full buffer drops it (and beeps)
}

uint16_t Translate(uint8_t scan, bool extended) {
    bool shifted = Shift[0] || Shift[1];
    if (extended && scan == 0x1C) return Ctrl ? 0xE00A : 0xE00D;  // the keypad's Enter
    if (extended && scan == 0x35) return 0xE02F;                   // the keypad's slash
    for (const CharKey& k : CharKeys) {
        if (k.scan != scan) continue;
        if (Alt) return uint16_t(scan << 8);
        bool letter = k.normal >= 'a' && k.normal <= 'z';
        if (Ctrl) return letter ? uint16_t(scan << 8 | (k.normal - 'a' + 1)) : 0xFFFF;
        bool upper = letter ? (shifted != CapsLock) : shifted;
        return uint16_t(scan << 8 | uint8_t(upper ? k.shifted : k.normal));
    }
    if (Ctrl && scan == 0x1C) return 0x1C0A;
    if (Ctrl && scan == 0x0E) return 0x0E7F;
    if (shifted && scan == 0x0F) return 0x0F00;
    for (const WordKey& k : WordKeys) {
        if (k.scan == scan) return k.word;
    }
    if (scan >= 0x3B && scan <= 0x44) return uint16_t(scan << 8);  // F1..F10
    return 0xFFFF;
}
}  // namespace

void Int09(uint8_t byte) {
    if (byte == 0xE0) {
        PrefixE0 = true;
        return;
    }
    bool extended = PrefixE0;
    PrefixE0 = false;
    bool release = byte & 0x80;
    uint8_t scan = byte & 0x7F;
    switch (scan) {
        case ScanLShift:
        case ScanRShift:
            if (!extended) Shift[scan == ScanLShift ? 0 : 1] = !release;  // E0 2Ah is a grey key's fake shift
            UpdateShiftFlags();
            return;
        case ScanCtrl: Ctrl = !release; UpdateShiftFlags(); return;
        case ScanAlt:
            // Alt up ends a code typed on the keypad: it goes in with scan code 0.
            if (release && Alt && AltNumber != 0) Store(AltNumber);
            Alt = !release;
            AltNumber = 0;
            UpdateShiftFlags();
            return;
        case ScanCaps:
            if (!release) CapsLock = !CapsLock;
            UpdateShiftFlags();
            return;
    }
    if (release) return;
    if (Ctrl && scan == ScanScrollLock) {  // Break, with or without its E0h
        Buffer.clear();
        pc::PokeB(pc::Far(0x40, 0x71), uint8_t(pc::PeekB(pc::Far(0x40, 0x71)) | 0x80));  // the BIOS's break flag
        if (BreakHook) BreakHook();  // INT 1Bh
        Store(0x0000);
        return;
    }
    int digit = KeypadDigit(scan, extended);
    if (Alt && digit >= 0) {
        AltNumber = uint8_t(AltNumber * 10 + digit);
        return;
    }
    AltNumber = 0;
    uint16_t word = Translate(scan, extended);
    if (word != 0xFFFF) Store(word);
}

bool CharScan(char c, uint8_t& scan, bool& shifted) {
    for (const CharKey& k : CharKeys) {
        if (k.normal == c || k.shifted == c) {
            scan = k.scan;
            shifted = k.normal != c;
            return true;
        }
    }
    return false;
}

bool ShiftHeld() { return Shift[0] || Shift[1]; }
size_t BiosKeysWaiting() { return Buffer.size(); }
bool BreakHooked() { return BreakHook != nullptr; }

void ResetBiosKeyboard() {
    Buffer.clear();
    PrefixE0 = false;
    Shift[0] = Shift[1] = Ctrl = Alt = CapsLock = false;
    AltNumber = 0;
    BreakHook = nullptr;
    UpdateShiftFlags();
}

void Int16(pc::Regs& r) {
    uint8_t ah = uint8_t(r.ax >> 8);
    switch (ah) {
        case 0x00:
        case 0x10:
            RunDueEvents();
            while (Buffer.empty()) IdleForKey();
            r.ax = Buffer.front();
            Buffer.pop_front();
            break;
        case 0x01:
        case 0x11:
            RunDueEvents();
            if (Buffer.empty()) {
                r.flags |= pc::ZeroFlag;
                IdleForKey();
            } else {
                r.flags &= uint16_t(~pc::ZeroFlag);
                r.ax = Buffer.front();
            }
            break;
        case 0x02: r.ax = uint16_t((r.ax & 0xFF00) | pc::PeekB(pc::Far(0x40, 0x17))); break;
        default: Unemulated("INT 16h", r.ax);
    }
}

}  // namespace host

namespace pc {
void HookBreak(void (*handler)()) { host::BreakHook = handler; }
void UnhookBreak() { host::BreakHook = nullptr; }
}  // namespace pc
