// How a program ends: its exit hooks, then DOS takes out what it left hooked
// and keeps the exit code.
#include <vector>
#include "platform/host/dos/process.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
std::vector<void (*)()> ExitHooks;
int LastExitCode = -1;
bool TimerLeft, BreakLeft;
}  // namespace

void ResetProcess() {
    ExitHooks.clear();
    LastExitCode = -1;
    TimerLeft = BreakLeft = false;
}

int ExitCode() { return LastExitCode; }
bool TimerHookLeftAtExit() { return TimerLeft; }
bool BreakHookLeftAtExit() { return BreakLeft; }

}  // namespace host

namespace pc {

bool AtExit(void (*hook)()) {
    if (host::ExitHooks.size() == MaxExitHooks) return false;
    host::ExitHooks.push_back(hook);
    return true;
}

// As on DOS: the exit hooks run last-registered first, then whatever the
// program left hooked is taken out (and remembered, for the tests).
void Exit(uint8_t code) {
    using namespace host;
    while (!ExitHooks.empty()) {
        void (*hook)() = ExitHooks.back();
        ExitHooks.pop_back();
        hook();
    }
    TimerLeft = TimerHooked();
    BreakLeft = BreakHooked();
    UnhookTimerTick();
    UnhookBreak();
    LastExitCode = code;
    throw ProgramExit{code};
}

}  // namespace pc
