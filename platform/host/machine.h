// The emulated PC of the host build, as the programs see it: VGA, keyboard,
// timer tick, OPL2, BIOS and DOS. Time is virtual and deterministic: it moves
// only when the program polls (a read of 3DAh, a key test) to the next event.
// Tests and frontends drive and inspect it through this header, the only one
// of platform/host they include.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>
#include "base/screen.h"

namespace host {

// Mono: a monochrome (MDA) card, in mode 07h with its text memory at B000h.
enum class Profile { Vga386, Cpu286, DesqView, Windows, NoVga, Mono };
bool ParseProfile(const std::string& name, Profile& out);  // "286", "desqview", "windows", "novga", "mono"

// Virtual time in PIT input clocks (1,193,182 a second).
const double PitHz = 1193182.0;
const double FrameHz = base::FrameHz;  // VGA 400-line modes
const uint64_t FrameLines = 449;  // their frame in scan lines, retrace and blanking included

// ---- DOS faults ---------------------------------------------------------------------
// The file calls the programs make, each counted from 1 in a run: INT 21h 3Ch
// create, 40h write, 3Eh close, and 4400h, the device check after a create.
enum class DosCall : uint8_t { Create, Write, Close, DeviceInfo };
const int DosCallKinds = 4;
// The nth call of a kind fails with a DOS error code; or, with `shortBy`, a write
// takes only `bytes` of what it was given and says so by its count, as DOS does
// when the disk fills up (a write of fewer bytes than asked for cannot fail this
// way, and then takes them all).
struct DosFault {
    DosCall call;
    uint32_t nth;
    uint16_t code;       // the DOS error code; unused for a short write
    bool shortWrite = false;
    uint16_t bytes = 0;  // what a short write takes
};
// "create:N:CODE", "write:N:CODE", "close:N:CODE", "ioctl:N:CODE" or
// "short:N:BYTES" (N from 1); false for anything else.
bool ParseDosFault(const std::string& text, DosFault& out);

struct MachineOptions {
    Profile profile = Profile::Vga386;
    std::string dosDir = ".";         // the DOS working directory
    std::string commandLine;          // the command that "started" the program
    uint64_t maxFrames = 100000;      // 0: no limit
    uint64_t diskFreeBytes = UINT64_MAX;  // what DosWrite may still write (a full disk)
    std::vector<DosFault> dosFaults;          // DOS calls that fail in this run
    // Text memory bytes 0..3999 to start with in place of the DOS session, the
    // cursor after its last character, as DOS leaves it after typing a file.
    std::vector<uint8_t> startScreen;
};

// A fresh PC: mode 03h with the DOS prompt and the command line on screen, the
// program's data block in memory, no key waiting.
void Reset(const MachineOptions& options, const uint8_t* dataBlock, uint32_t dataBytes);

// ---- inspection -----------------------------------------------------------------
uint8_t* Memory();                 // the 1 MiB address space (plus wrap room)
uint8_t* TextMemory();             // the current mode's: B000:0000 in mode 07h, else B800:0000
uint8_t* FrameBufferMemory();      // A000:0000, 64 KiB
struct VgaState {
    uint8_t mode;                  // 03h, 13h or 07h (the mono profile's only one)
    uint8_t dac[256][3];
    uint8_t dacReadIndex, dacWriteIndex, dacCycle;
    uint8_t crtcIndex;
    uint8_t crtc[0x19];
    uint8_t cursorColumn, cursorRow;  // BIOS cursor, 0-based
    uint16_t cursorShape;             // as last set by INT 10h AH=01h
};
VgaState& Vga();
const uint8_t* AttributePalette();  // the attribute controller: text colour -> DAC entry
// The display combination code INT 10h AX=1A00h gives in BL (08h after reset,
// 01h on the mono profile; the novga profile has no such function at all).
void SetDisplayCombinationCode(uint8_t bl);
uint64_t Now();                    // PIT clocks since reset
uint64_t RetraceCount();           // leading edges of vertical retrace so far
uint64_t FrameStart(uint64_t frame); // the clock of retrace edge `frame` (1, 2, ...)
uint16_t SplitLine();              // the 10-bit line compare from CRTC 18h/07h/09h
uint16_t StartAddress();           // CRTC 0Ch/0Dh
// The same two of a given register set, e.g. FrameVga()'s.
uint16_t SplitLine(const VgaState& v);
uint16_t StartAddress(const VgaState& v);

struct PortAccess {
    uint16_t port;
    uint8_t value;
    bool write;
};
// While tracing, every In and Out (but 3DAh reads, which are counted) is recorded.
void TracePorts(bool on);
std::vector<PortAccess>& PortTrace();
uint64_t RetraceStatusReads();

// ---- keyboard -------------------------------------------------------------------
// The keyboard itself: one key by its set-1 make code (extended: a grey key, sent
// with E0h first), pressed now, with typematic repeat while held. BreakKey is
// Pause/Break, sent with Ctrl held.
void ScanDown(uint8_t scan, bool extended);
void ScanUp(uint8_t scan, bool extended);
void BreakKey();
const uint8_t ScanCtrl = 0x1D, ScanLShift = 0x2A, ScanRShift = 0x36, ScanAlt = 0x38, ScanCaps = 0x3A,
              ScanScrollLock = 0x46;
// The keypad's digits 0..9, sent without E0h; with Alt held they type a code.
const uint8_t ScanKeypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
// Every byte the keyboard has sent to port 60h since reset, prefixes included.
std::vector<uint8_t>& KeyboardBytes();
// The BIOS side: keys waiting in its buffer; the key of a character on the US
// layout it translates with, and whether that needs Shift; whether a Shift is down.
size_t BiosKeysWaiting();
bool CharScan(char c, uint8_t& scan, bool& shifted);
bool ShiftHeld();

// ---- DOS ------------------------------------------------------------------------
// How DOS takes a file name apart: refused, a device (CON, NUL, COM1, ...), or a
// file with its upper-case 8.3 name on disk (longer parts are cut to 8 and 3).
enum class DosName { File, Device, Refused };
DosName ParseDosName(const std::string& name, std::string& onDisk);
uint64_t DiskFreeBytes();
// The calls of a kind made since reset, and the size of every write asked for.
uint32_t DosCalls(DosCall call);
const std::vector<uint16_t>& DosWriteSizes();
// A session cut short (the caller hung up, a signal): every file the program
// still has open is closed and removed, so no half-written file stays.
void DiscardOpenFiles();
// The files the program created in this run, in the order first created, by
// their name on disk: how many handles on each are still open, and whether a
// write or the close failed since it was last created (a full disk's short
// write included). A file discarded above is no longer listed.
struct DosFileMade {
    std::string name;
    int handles;
    bool failed;
};
const std::vector<DosFileMade>& DosFilesMade();

// ---- hooks ----------------------------------------------------------------------
bool TimerHooked();
bool BreakHooked();
// Whether the program still had a hook in when it ended through pc::Exit (which
// then took it out, as DOS ends a program).
bool TimerHookLeftAtExit();
bool BreakHookLeftAtExit();

// ---- sound ----------------------------------------------------------------------
// Every OPL2 register write, with its virtual time.
struct OplWrite {
    uint64_t time;
    uint8_t reg, value;
};
std::vector<OplWrite>& OplWrites();
// Renders sound up to virtual time now into 16-bit mono samples at the given rate.
// Each call gives the sound since the previous one (since reset on the first).
void RenderSound(std::vector<int16_t>& out, int rate);

// ---- frames -----------------------------------------------------------------------
// The picture as the monitor shows it: text mode 720x400, mode 13h 320x200 doubled
// to 640x400. RGB, 8 bits a component. It is the frame whose display began last,
// built from the registers as the VGA took them for it (a register written now
// shows in a frame to come), from memory as it stands.
struct Frame {
    int width, height;
    std::vector<uint8_t> rgb;
};
void RenderFrame(Frame& out);
// The VGA's 8x16 text font, code page 437: 16 bytes a character, bit 7 leftmost
// (a frontend writes its own lines with it, in the PC's letters).
const uint8_t* TextFont8x16();
// What the next RenderFrame is made of, as bytes: the mode, the DAC, the registers
// the picture takes and the mode's memory. Equal makings give the same picture,
// so a frontend draws a frame only when they changed.
void PictureMakings(std::vector<uint8_t>& out);
// The registers RenderFrame builds its picture from: each as the VGA took it for
// the frame on the screen (the start address at the retrace, the rest when the
// display began). Its colours are not the frame's: like RenderFrame, take the
// live ones, Vga().dac and AttributePalette(). A frontend that draws the screen
// its own way (the terminal) reads this, so it shows the frame a VGA shows.
const VgaState& FrameVga();
// Called at every leading edge of the vertical retrace (frontends present here).
void OnRetrace(std::function<void()> fn);

// ---- driving time ---------------------------------------------------------------
// Moves virtual time on as if the program were polling: timer ticks fire (the INT
// 1Ch hook runs), scheduled key events happen, retraces are counted.
void AdvanceFrames(uint64_t frames);
void AdvanceTicks(uint64_t ticks);  // 18.2 Hz timer ticks
// Runs fn when virtual time reaches the given frame (counted in 70 Hz frames), or
// a clock time (in PIT clocks); between the polls, in time order.
void At(uint64_t frame, std::function<void()> fn);
void AtTime(uint64_t time, std::function<void()> fn);

// ---- ending ---------------------------------------------------------------------
// pc::Exit throws this on the host; the frontend catches it.
struct ProgramExit {
    int code;
};
// Thrown once the retrace count reaches MachineOptions::maxFrames.
struct FramesExhausted {};
int ExitCode();  // the code given to pc::Exit, -1 while the program has not exited

}  // namespace host
