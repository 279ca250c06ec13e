// What the units of the emulated PC share among themselves; the programs see none
// of it, tests and frontends go through machine.h.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

// ---- memory layout ------------------------------------------------------------
const uint32_t MemoryBytes = 0x110000;     // 1 MiB plus the wrap of FFFF:FFFF
const uint16_t DataSegment = 0x1000;       // where the program's data block lies
const uint32_t DataRoomBytes = 0x90000;    // up to A000:0000
const uint16_t RomFontSegment = 0xF000;    // the 8x8 font for codes 00h..7Fh,
const uint16_t RomFont8x8Offset = 0xFA6E;  // where every PC BIOS keeps it
const uint16_t VgaRomSegment = 0xC000;     // the VGA BIOS's own fonts
const uint16_t VgaRomFont8x16Offset = 0x1000;
const uint16_t VgaRomFont8x8HighOffset = 0x0800;  // codes 80h..FFh of the 8x8 font

const MachineOptions& Options();

// ---- time -------------------------------------------------------------------------
// The program is waiting for something: move time to the next event and run
// everything due. Used by the polls (3DAh, INT 16h).
void IdleToNextEvent();
// The same for a key test, which closes in on a retrace edge by halves.
void IdleForKey();
// Runs what the clock has passed (port accesses move it without running anything).
void RunDueEvents();
// Port accesses cost bus time, as on an ISA bus; no event runs until the next poll.
void BusCycle();
bool InVerticalRetrace(uint64_t time);
// Runs fn at a clock time (between the polls, in time order).
void AtTime(uint64_t time, std::function<void()> fn);
void ResetClock();
// Ends the run once the retrace count reaches the limit (the frontend's 124).
struct FramesExhausted {};

// ---- units --------------------------------------------------------------------
void ResetVga();
void ResetKeyboard();
void ResetDos();
// INT 21h AX=4400h: the device information word of an open handle; false for a
// handle that is not open. Bit 7 set: a device, not a file.
bool DeviceInformation(uint16_t handle, uint16_t& info);
void ResetOpl();
void ResetServices();
void TimerTick();                          // INT 08h: the INT 1Ch hook

uint8_t VgaIn(uint16_t port, bool& handled);
bool VgaOut(uint16_t port, uint8_t value);
uint8_t KeyboardIn(uint16_t port, bool& handled);
bool KeyboardOut(uint16_t port, uint8_t value);
uint8_t OplIn(uint16_t port, bool& handled);
bool OplOut(uint16_t port, uint8_t value);

void Int10(pc::Regs& r);
void Int16(pc::Regs& r);
void Int21(pc::Regs& r);
void Int2F(pc::Regs& r);
void SetVideoMode(uint8_t mode);
const uint8_t* AttributePalette();          // text colour -> DAC entry
void TeletypeChar(uint8_t c);              // INT 10h AH=0Eh, also DOS's CON device
void WriteStartScreen();

// INT 1Bh, run by the keyboard on Ctrl-Break.
void RunBreakHook();

// A service the emulated PC does not offer: said once on stderr, then ignored.
void Unemulated(const char* what, uint16_t ax);

}  // namespace host
