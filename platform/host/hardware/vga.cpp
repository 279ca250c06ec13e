// The VGA as the programs reach it: the DAC with its index registers and its
// three-step data cycle, the CRTC, input status 1 with the retrace, the
// attribute controller's palette, the sequencer and graphics controller.
#include <string.h>
#include "platform/host/hardware/clock.h"
#include "platform/host/hardware/vga.h"
#include "platform/host/machine.h"

namespace host {

namespace {
VgaState State;
bool DacReading;        // 3C7h was written last: 3C7h reads 03h
uint8_t DacLatch[3];
uint64_t StatusReads;
uint8_t AttrIndex;
bool AttrFlipFlop;      // false: the next write to 3C0h is an index
uint8_t AttrPalette[16];
uint8_t AttrPanning;    // attribute 13h
uint8_t SeqIndex, SeqRegs[8], GcIndex, GcRegs[16];
}  // namespace

VgaState& Vga() { return State; }
uint64_t RetraceStatusReads() { return StatusReads; }
uint16_t LineCompare(const uint8_t crtc[0x19]) {
    return uint16_t(crtc[0x18] | ((crtc[0x07] >> 4) & 1) << 8 | ((crtc[0x09] >> 6) & 1) << 9);
}
uint16_t SplitLine(const VgaState& v) { return LineCompare(v.crtc); }
uint16_t StartAddress(const VgaState& v) { return uint16_t(v.crtc[0x0C] << 8 | v.crtc[0x0D]); }
uint16_t SplitLine() { return SplitLine(State); }
uint16_t StartAddress() { return StartAddress(State); }
const uint8_t* AttributePalette() { return AttrPalette; }
uint8_t PelPanning() { return AttrPanning; }

void LoadVgaRegisters(uint8_t mode, const uint8_t crtc[0x19], const uint8_t attribute[16]) {
    State.mode = mode;
    memcpy(State.crtc, crtc, sizeof State.crtc);
    State.dacReadIndex = State.dacWriteIndex = State.dacCycle = 0;
    DacReading = false;
    memcpy(AttrPalette, attribute, sizeof AttrPalette);
    AttrPanning = mode == 0x13 ? 0x00 : 0x08;  // no shift: 8 is none in 9-dot text
    AttrFlipFlop = false;
}

void ResetVga() {
    memset(&State, 0, sizeof State);
    DacReading = false;
    memset(DacLatch, 0, sizeof DacLatch);
    StatusReads = 0;
    SeqIndex = GcIndex = AttrIndex = AttrPanning = 0;
    memset(SeqRegs, 0, sizeof SeqRegs);
    memset(GcRegs, 0, sizeof GcRegs);
}

uint8_t VgaIn(uint16_t port, bool& handled) {
    handled = true;
    switch (port) {
        case 0x3DA: {
            RunDueEvents();
            StatusReads++;
            AttrFlipFlop = false;
            uint8_t status = InVerticalRetrace(Now()) ? 0x09 : 0x00;
            IdleToNextEvent();
            return status;
        }
        case 0x3C7: return DacReading ? 0x03 : 0x00;
        case 0x3C8: return State.dacWriteIndex;
        case 0x3C9: {
            uint8_t v = State.dac[State.dacReadIndex][State.dacCycle];
            if (++State.dacCycle == 3) {
                State.dacCycle = 0;
                State.dacReadIndex++;
            }
            return v;
        }
        case 0x3D4: return State.crtcIndex;
        case 0x3D5: return State.crtcIndex < sizeof State.crtc ? State.crtc[State.crtcIndex] : 0x00;
        case 0x3C0: return AttrIndex;
        case 0x3C1: return AttrIndex < 16 ? AttrPalette[AttrIndex] : (AttrIndex & 0x1F) == 0x13 ? AttrPanning : 0x00;
        case 0x3C4: return SeqIndex;
        case 0x3C5: return SeqRegs[SeqIndex & 7];
        case 0x3CE: return GcIndex;
        case 0x3CF: return GcRegs[GcIndex & 15];
        case 0x3CC: return 0x67;  // colour, 28 MHz clock, RAM on
        case 0x3C6: return 0xFF;  // pel mask
    }
    handled = false;
    return 0xFF;
}

bool VgaOut(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x3C7:
            State.dacReadIndex = value;
            State.dacCycle = 0;
            DacReading = true;
            return true;
        case 0x3C8:
            State.dacWriteIndex = value;
            State.dacCycle = 0;
            DacReading = false;
            return true;
        case 0x3C9:
            DacLatch[State.dacCycle] = value & 63;
            if (++State.dacCycle == 3) {
                memcpy(State.dac[State.dacWriteIndex], DacLatch, 3);
                State.dacCycle = 0;
                State.dacWriteIndex++;
            }
            return true;
        case 0x3D4: State.crtcIndex = value; return true;
        case 0x3D5: {
            uint8_t i = State.crtcIndex;
            if (i >= sizeof State.crtc) return true;
            // With the protect bit of 11h set, 00h..07h are locked but for the
            // line-compare bit 4 of 07h.
            if ((State.crtc[0x11] & 0x80) && i <= 0x07) {
                if (i == 0x07) State.crtc[7] = uint8_t((State.crtc[7] & ~0x10) | (value & 0x10));
                return true;
            }
            State.crtc[i] = value;
            return true;
        }
        case 0x3C0:
            if (!AttrFlipFlop) AttrIndex = value & 0x3F;
            else if (AttrIndex < 16) AttrPalette[AttrIndex] = value & 0x3F;
            else if ((AttrIndex & 0x1F) == 0x13) AttrPanning = value & 0x0F;
            AttrFlipFlop = !AttrFlipFlop;
            return true;
        case 0x3C4: SeqIndex = value; return true;
        case 0x3C5: SeqRegs[SeqIndex & 7] = value; return true;
        case 0x3CE: GcIndex = value; return true;
        case 0x3CF: GcRegs[GcIndex & 15] = value; return true;
        case 0x3C2:
        case 0x3C6: return true;
    }
    return false;
}

}  // namespace host
