// The display toolkit: every effect of both programs is built from these.
#include "display/toolkit.h"
#include "display/toolkit_steps.h"
#include "group_facts.h"  // generated from the group file: the start-up messages
#include "platform/console.h"
#include "platform/pc.h"

uint8_t SavedPalette[768];
uint16_t SplitScanLine = 400;

const char* const StartupMessages[5] = {
    "", STARTUP_MESSAGE_1, STARTUP_MESSAGE_2, STARTUP_MESSAGE_3, STARTUP_MESSAGE_4,
};

namespace {
const uint16_t InputStatus1 = 0x3DA;
const uint16_t DacReadIndex = 0x3C7;
const uint16_t DacWriteIndex = 0x3C8;
const uint16_t DacData = 0x3C9;
const uint16_t CrtcIndex = 0x3D4;
const uint16_t CrtcData = 0x3D5;
const uint8_t VerticalRetrace = 0x08;

void WriteCrtc(uint8_t index, uint8_t value) {
    pc::Out(CrtcIndex, index);
    pc::Out(CrtcData, value);
}

// Select a CRTC register, read it, replace the bits under mask, write it back.
void ModifyCrtc(uint8_t index, uint8_t mask, uint8_t bits) {
    pc::Out(CrtcIndex, index);
    uint8_t value = pc::In(CrtcData);
    pc::Out(CrtcData, uint8_t((value & ~mask) | (bits & mask)));
}

void SetCursorShape(uint16_t shape) {
    pc::Regs r = {};
    r.ax = 0x0100;
    r.cx = shape;
    pc::Interrupt(0x10, r);
}

[[noreturn]] void FailCheck(uint8_t message) {
    con::TextColor(7);
    con::Write(StartupMessages[message]);
    con::WriteLn();
    ShowCursor();
    pc::Exit(0);
}

// One fade: 64 steps, each a retrace and then every entry of [first, 255] moved by
// at most one per component, read from and written back to the live DAC. The rule
// is a template argument so a step does no more than it must on a slow 386.
template <FadeRule rule>
uint8_t Step(uint8_t value, uint8_t saved) {
    if (rule == ToBlack) return value > 0 ? uint8_t(value - 1) : value;
    if (rule == ToWhite) return value < 63 ? uint8_t(value + 1) : value;
    if (rule == UpToSaved) return value < saved ? uint8_t(value + 1) : value;
    return value > saved ? uint8_t(value - 1) : value;
}

template <FadeRule rule>
void StepEntries(uint16_t first) {
    for (uint16_t i = first; i < 256; i++) {
        uint8_t rgb[3];
        GetDacEntry(uint8_t(i), rgb[0], rgb[1], rgb[2]);
        for (uint8_t c = 0; c < 3; c++) rgb[c] = Step<rule>(rgb[c], SavedPalette[i * 3 + c]);
        SetDacEntry(uint8_t(i), rgb[0], rgb[1], rgb[2]);
    }
}

template <FadeRule rule>
void Fade(uint16_t first) {
    for (uint8_t step = 0; step < 64; step++) {
        WaitRetrace();
        StepEntries<rule>(first);
    }
}

// A working copy of the 50 rows of text memory the melt dissolves.
alignas(4) uint8_t MeltBuffer[8000];
bool MeltChanged;

// Each byte moves one code point towards its target per pass: characters towards
// the space, attributes towards light grey on black. Tables make that one load a
// byte, and a pair of cells already blank is passed over with one compare, so a
// pass fits a frame on a slow 386.
struct MeltTable {
    uint8_t next[256];
    constexpr explicit MeltTable(uint8_t target) : next() {
        for (uint16_t b = 0; b < 256; b++)
            next[b] = uint8_t(b > target ? b - 1 : b < target ? b + 1 : b);
    }
};
constexpr MeltTable CharacterStep(0x20);
constexpr MeltTable AttributeStep(0x07);
const uint32_t BlankCellPair = 0x07200720;

uint32_t CellPair(const uint8_t* p) {
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}
}  // namespace

void EnvironmentCheck() {
    if (pc::Processor() < pc::Cpu386) FailCheck(1);

    pc::Regs r = {};
    r.ax = 0x2B01;
    r.cx = 0x4445;  // "DESQ"
    r.dx = 0x5351;
    pc::Interrupt(0x21, r);
    if ((r.ax & 0xFF) != 0xFF) FailCheck(2);

    r = {};
    r.ax = 0x1600;
    pc::Interrupt(0x2F, r);
    if ((r.ax & 0xFF) != 0x00) FailCheck(3);

    if (!HasVga()) FailCheck(4);
}

void WaitRetrace() {
    while (pc::In(InputStatus1) & VerticalRetrace) {
    }
    while (!(pc::In(InputStatus1) & VerticalRetrace)) {
    }
}

void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    pc::Out(DacReadIndex, index);
    red = pc::In(DacData);
    green = pc::In(DacData);
    blue = pc::In(DacData);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    pc::Out(DacWriteIndex, index);
    pc::Out(DacData, red);
    pc::Out(DacData, green);
    pc::Out(DacData, blue);
}

void SetVideoMode(uint16_t mode) {
    pc::Regs r = {};
    r.ax = mode;
    pc::Interrupt(0x10, r);
}

void FadeToBlack() { Fade<ToBlack>(1); }
void FadeToWhite() { Fade<ToWhite>(0); }
void FadeInToSaved() { Fade<UpToSaved>(0); }
void FadeDownToSaved() { Fade<DownToSaved>(0); }

void SavePalette() {
    for (uint16_t i = 0; i < 256; i++)
        GetDacEntry(uint8_t(i), SavedPalette[i * 3], SavedPalette[i * 3 + 1], SavedPalette[i * 3 + 2]);
}

void BlackoutPalette() {
    for (uint16_t i = 0; i < 256; i++) SetDacEntry(uint8_t(i), 0, 0, 0);
}

void HideCursor() { SetCursorShape(0x2304); }
void ShowCursor() { SetCursorShape(0x0304); }

void FlushKeyboard() {
    for (;;) {
        pc::Regs r = {};
        r.ax = 0x0100;
        pc::Interrupt(0x16, r);
        if (r.flags & pc::ZeroFlag) return;
        r = {};
        r.ax = 0x0000;
        pc::Interrupt(0x16, r);
    }
}

void FadeStep(FadeRule rule, uint16_t first) {
    switch (rule) {
        case ToBlack: StepEntries<ToBlack>(first); break;
        case ToWhite: StepEntries<ToWhite>(first); break;
        case UpToSaved: StepEntries<UpToSaved>(first); break;
        case DownToSaved: StepEntries<DownToSaved>(first); break;
    }
}

void MeltLoad() { pc::CopyFromFar(MeltBuffer, pc::TextMemory, sizeof MeltBuffer); }

bool MeltStep() {
    MeltChanged = false;
    for (uint16_t p = 0; p < sizeof MeltBuffer; p += 4) {
        uint8_t* cells = MeltBuffer + p;
        if (CellPair(cells) == BlankCellPair) continue;
        cells[0] = CharacterStep.next[cells[0]];
        cells[1] = AttributeStep.next[cells[1]];
        cells[2] = CharacterStep.next[cells[2]];
        cells[3] = AttributeStep.next[cells[3]];
        if (CellPair(cells) != BlankCellPair) MeltChanged = true;
    }
    return MeltChanged;
}

void MeltShow() { pc::CopyToFar(pc::TextMemory, MeltBuffer, sizeof MeltBuffer); }

void MeltClear() {
    MeltLoad();
    bool changed;
    do {
        changed = MeltStep();
        WaitRetrace();
        MeltShow();
    } while (changed);
}

bool HasVga() {
    pc::Regs r = {};
    r.ax = 0x1A00;
    r.bx = 0;
    pc::Interrupt(0x10, r);
    return (r.bx & 0xFF) >= 7;
}

void SetPresetRowScan(uint8_t value) { WriteCrtc(0x08, value); }

void SetStartAddress(uint16_t address) {
    WriteCrtc(0x0C, uint8_t(address >> 8));
    WriteCrtc(0x0D, uint8_t(address));
}

void ApplySplitScanLine() {
    uint16_t v = SplitScanLine;
    WriteCrtc(0x18, uint8_t(v));
    ModifyCrtc(0x07, 0x10, uint8_t((v >> 8) & 1) << 4);
    ModifyCrtc(0x09, 0x40, uint8_t((v >> 9) & 1) << 6);
}

void SlideSplitScanLine(uint16_t from, uint16_t to, uint8_t stepsPerRetrace) {
    int16_t step = from <= to ? 1 : -1;
    uint8_t k = 0;
    for (uint16_t v = from;; v = uint16_t(v + step)) {
        if (k == 0) WaitRetrace();
        if (++k == stepsPerRetrace) k = 0;
        SplitScanLine = v;
        ApplySplitScanLine();
        if (v == to) return;
    }
}

void ResetToolkit() {
    __builtin_memset(SavedPalette, 0, sizeof SavedPalette);
    SplitScanLine = 400;
    MeltChanged = false;
}
