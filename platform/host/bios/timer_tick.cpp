// INT 08h, the timer tick: the BIOS's tick count at 40:6Ch, then the program's
// INT 1Ch hook, which does not nest when a tick comes while it still runs.
#include "platform/host/bios/timer_tick.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
void (*TimerHook)();
bool InTimerHook;
}  // namespace

void TimerTick() {
    uint32_t ticks = uint32_t(pc::PeekW(pc::Far(0x40, 0x6C)) | pc::PeekW(pc::Far(0x40, 0x6E)) << 16) + 1;
    pc::PokeW(pc::Far(0x40, 0x6C), uint16_t(ticks));
    pc::PokeW(pc::Far(0x40, 0x6E), uint16_t(ticks >> 16));
    if (!TimerHook || InTimerHook) return;
    struct Guard {
        Guard() { InTimerHook = true; }
        ~Guard() { InTimerHook = false; }
    } guard;
    TimerHook();
}

bool TimerHooked() { return TimerHook != nullptr; }

void ResetTimerTick() {
    TimerHook = nullptr;
    InTimerHook = false;
}

}  // namespace host

namespace pc {
void HookTimerTick(void (*handler)()) { host::TimerHook = handler; }
void UnhookTimerTick() { host::TimerHook = nullptr; }
}  // namespace pc
