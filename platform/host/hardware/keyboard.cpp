// The keyboard and its controller: set-1 make and break codes on port 60h (E0h
// before the grey keys), typematic repeat of the last key held, the reset
// command and its answers. Every byte sent goes to the BIOS's INT 09h.
#include <set>
#include <vector>
#include "platform/host/bios/keyboard.h"
#include "platform/host/hardware/clock.h"
#include "platform/host/hardware/keyboard.h"
#include "platform/host/machine.h"

namespace host {

namespace {
const uint64_t TypematicDelay = uint64_t(PitHz * 0.5);    // 500 ms
const uint64_t TypematicPeriod = uint64_t(PitHz / 10.9);  // 10.9 a second
const uint64_t SelfTestClocks = uint64_t(PitHz * 0.0025); // reset: FAh, then AAh

struct Physical {
    uint8_t scan;
    bool extended;
    bool operator<(const Physical& o) const { return scan != o.scan ? scan < o.scan : extended < o.extended; }
    bool operator==(const Physical& o) const { return scan == o.scan && extended == o.extended; }
};

uint8_t Port60;
bool OutputFull;
std::set<Physical> Held;
Physical Repeating;
uint64_t RepeatGeneration;  // bumped to cancel the scheduled repeats and answers
uint8_t Port61;
std::vector<uint8_t> Sent;

void Send(uint8_t byte) {
    Sent.push_back(byte);
    Port60 = byte;
    OutputFull = true;
    Int09(byte);
}

void SendCode(Physical k, bool release) {
    if (k.extended) Send(0xE0);
    Send(uint8_t(k.scan | (release ? 0x80 : 0)));
}

void ScheduleRepeat(uint64_t generation, uint64_t when) {
    AtTime(when, [generation] {
        if (generation != RepeatGeneration || !Held.count(Repeating)) return;
        SendCode(Repeating, false);
        ScheduleRepeat(generation, Now() + TypematicPeriod);
    });
}
}  // namespace

void ScanDown(uint8_t scan, bool extended) {
    RunDueEvents();
    Physical k{scan, extended};
    Held.insert(k);
    Repeating = k;
    uint64_t generation = ++RepeatGeneration;
    SendCode(k, false);
    ScheduleRepeat(generation, Now() + TypematicDelay);
}

void ScanUp(uint8_t scan, bool extended) {
    RunDueEvents();
    Physical k{scan, extended};
    if (!Held.erase(k)) return;  // forgotten by a reset: the keyboard sends nothing
    if (k == Repeating) ++RepeatGeneration;
    SendCode(k, true);
}

// The Pause key with Ctrl held sends E0 46 E0 C6 at once: it has no break of its own.
void BreakKey() {
    RunDueEvents();
    ++RepeatGeneration;
    SendCode(Physical{ScanScrollLock, true}, false);
    SendCode(Physical{ScanScrollLock, true}, true);
}

std::vector<uint8_t>& KeyboardBytes() { return Sent; }

void ResetKeyboard() {
    Port60 = 0;
    OutputFull = false;
    Held.clear();
    Repeating = Physical{0, false};
    RepeatGeneration++;
    Port61 = 0;
    Sent.clear();
}

uint8_t KeyboardIn(uint16_t port, bool& handled) {
    handled = true;
    switch (port) {
        case 0x60:
            RunDueEvents();
            OutputFull = false;
            return Port60;
        case 0x64: return uint8_t(0x14 | (OutputFull ? 0x01 : 0x00));  // keyboard enabled, self-tested
        case 0x61: return Port61;
    }
    handled = false;
    return 0xFF;
}

bool KeyboardOut(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x60: {
            // A byte written here is a command to the keyboard, which acknowledges
            // it. Reset also runs the self-test, answered with AAh, and forgets
            // every key held.
            RunDueEvents();
            Sent.push_back(0xFA);
            Port60 = 0xFA;
            OutputFull = true;
            if (value == 0xFF) {
                uint64_t generation = ++RepeatGeneration;
                Held.clear();
                AtTime(Now() + SelfTestClocks, [generation] {
                    if (generation != RepeatGeneration) return;  // a key came first
                    Sent.push_back(0xAA);
                    Port60 = 0xAA;
                    OutputFull = true;
                });
            }
            return true;
        }
        case 0x64: return true;  // controller commands: nothing the programs rely on
        case 0x61: Port61 = value; return true;
    }
    return false;
}

}  // namespace host
