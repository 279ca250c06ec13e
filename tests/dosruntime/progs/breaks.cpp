// Hooks Ctrl-Break, then raises INT 1Bh itself, as the BIOS keyboard handler
// does on Ctrl-Break, and INT 23h, as DOS does on Ctrl-C: the first must reach
// the handler through the hook's entry, the second must be ignored rather than
// end the program. Writes BREAKS.TXT "breaks N" and ends with the hook still in,
// for Exit to take out.
#include "platform/pc.h"

namespace {
volatile uint16_t Breaks = 0;
void OnBreak() { Breaks = uint16_t(Breaks + 1); }
}  // namespace

void ProgramMain() {
    pc::HookBreak(OnBreak);
    asm volatile("int $0x1B" : : : "memory");
    asm volatile("int $0x23" : : : "memory");
    char report[] = "breaks 0\r\n";
    report[7] = char('0' + (Breaks > 9 ? 9 : Breaks));
    uint16_t handle, written;
    if (pc::DosCreate("BREAKS.TXT", handle) == 0) {
        pc::DosWrite(handle, report, sizeof report - 1, written);
        pc::DosClose(handle);
    }
    pc::Exit(0);
}
