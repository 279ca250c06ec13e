// A fresh emulated PC: every unit reset, the program's data block in memory,
// and the DOS session that "started" the program on the screen.
#include <set>
#include <stdexcept>
#include <stdio.h>
#include <string.h>
#include <utility>
#include "platform/host/bios/int10.h"
#include "platform/host/bios/keyboard.h"
#include "platform/host/bios/timer_tick.h"
#include "platform/host/bus.h"
#include "platform/host/dos/int21.h"
#include "platform/host/dos/process.h"
#include "platform/host/hardware/clock.h"
#include "platform/host/hardware/keyboard.h"
#include "platform/host/hardware/memory.h"
#include "platform/host/hardware/opl2_ports.h"
#include "platform/host/hardware/vga.h"
#include "platform/host/hardware/vga_latch.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
MachineOptions Current;
std::set<std::pair<std::string, uint16_t>> Warned;

void PutLine(int row, const std::string& text) {
    uint8_t* cell = TextMemory() + row * 160;
    for (size_t i = 0; i < text.size() && i < 80; i++) cell[i * 2] = uint8_t(text[i]);
}
}  // namespace

const MachineOptions& Options() { return Current; }

bool ParseProfile(const std::string& name, Profile& out) {
    static const std::pair<const char*, Profile> names[] = {
        {"386", Profile::Vga386},       {"vga", Profile::Vga386},         {"286", Profile::Cpu286},
        {"desqview", Profile::DesqView}, {"windows", Profile::Windows}, {"novga", Profile::NoVga},
        {"mono", Profile::Mono},
    };
    for (const auto& n : names) {
        if (name == n.first) {
            out = n.second;
            return true;
        }
    }
    return false;
}

void Unemulated(const char* what, uint16_t ax) {
    if (Warned.insert({what, ax}).second) fprintf(stderr, "emulated PC: %s (%04Xh) is not emulated\n", what, ax);
}

// A few lines of the session before the program: the melt has something to
// dissolve, and the program's own messages land below the command, as on DOS.
static void WriteStartScreen() {
    pc::Regs r = {};
    r.ax = 0x0200;
    if (Current.startScreen.size() == 4000) {
        memcpy(TextMemory(), Current.startScreen.data(), 4000);
        int after = 0;
        for (int cell = 0; cell < 2000; cell++)
            if (TextMemory()[cell * 2] != ' ' && TextMemory()[cell * 2] != 0) after = cell + 1;
        if (after > 1999) after = 1999;
        r.dx = uint16_t((after / 80) << 8 | (after % 80));
        Int10(r);
        return;
    }
    const std::string p = "C:\\>";  // the prompt of the session the program was started from
    const std::string lines[] = {
        p + "ver",
        "",
        "DOS Version 6.22",
        "",
        p + "dir /w *.exe",
        "",
        " Volume in drive C is SCENE",
        " Directory of C:\\",
        "",
        "APPLY.EXE       REQUESTR.EXE",
        "        2 file(s)        172,544 bytes",
        "                      41,254,912 bytes free",
        "",
        p + Current.commandLine,
    };
    int row = 0;
    for (const std::string& line : lines) PutLine(row++, line);
    r.dx = uint16_t(row << 8);
    Int10(r);
}

void Reset(const MachineOptions& options, const uint8_t* dataBlock, uint32_t dataBytes) {
    if (dataBytes > DataRoomBytes) throw std::length_error("data block larger than conventional memory");
    Current = options;
    memset(Memory(), 0, MemoryBytes);
    // Equipment: a floppy and 80x25 colour, or 80x25 monochrome on the mono card.
    pc::PokeW(pc::Far(0x40, 0x10), options.profile == Profile::Mono ? 0x0031 : 0x0021);
    pc::PokeW(pc::Far(0x40, 0x13), 640);     // KiB of conventional memory
    ResetClock();
    ResetBus();
    ResetTimerTick();
    ResetProcess();
    ResetVga();
    ResetVideoBios();
    ResetKeyboard();
    ResetBiosKeyboard();
    ResetDos();
    ResetOpl();
    if (dataBytes) memcpy(Memory() + (uint32_t(DataSegment) << 4), dataBlock, dataBytes);
    WriteStartScreen();
    ResetVgaLatches();
}

}  // namespace host
