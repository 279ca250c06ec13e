// Which values of the VGA's registers a frame is built from. The CRTC does not
// draw from its registers as they stand: it takes some of them at fixed points
// of the frame, and programs time their writes to those points (a new start
// address before the retrace, the preset row scan during the blanking after
// it). A frame built from the registers at one moment shows, on every row
// change of a smooth scroll, a picture the VGA never shows.
//
// The 400-line modes (03h, 13h; CRTC 06h/07h: 449 lines a frame; 10h/07h: the
// vertical retrace starts at line 412; 12h/07h: lines 0..399 shown) put the
// retrace edge 449 - 412 = 37 lines before the display of the next frame
// begins. Each register the picture uses, and when the VGA takes it:
//
//   start address (CRTC 0Ch/0Dh)      at the start of the vertical retrace
//   preset row scan (CRTC 08h)        when the display begins: it is loaded
//                                     into the row scan counter at line 0
//   pel panning (attribute 13h)       when the display begins
//   line compare (CRTC 18h, 07h bit 4, 09h bit 6), maximum scan line (09h),
//   offset (13h)                      compared and added line by line; the
//                                     values of the display's start
//   cursor (CRTC 0Ah, 0Bh, 0Eh, 0Fh)  compared cell by cell; likewise
//   attribute palette, DAC            in the path of every dot: as they stand
//   text and frame-buffer memory      when the frame has been drawn, at the
//                                     next retrace edge
//
// Live per line, the last three rows give a frame of their own only to a program
// that writes them while the picture is drawn; these programs write them in the
// blanking, after a retrace, so one moment stands for the frame. The colours are
// those of the frame's end, as DOSBox's capture has them: a program that sets
// 256 DAC entries right after the retrace (the logo intro's white) is still
// writing when the display begins, and a VGA shows the new colours from that
// line down; a frame of the colours of its start would show the old ones all
// over, which no VGA does.
#include <string.h>
#include "platform/host/hardware/vga.h"
#include "platform/host/hardware/vga_latch.h"
#include "platform/host/machine.h"

namespace host {

namespace {
const uint64_t RetraceStartLine = 412;

FrameRegisters Shown;        // the frame on the screen now
uint16_t StartAtRetrace;     // what the CRTC took at the last retrace edge
uint64_t EdgesTaken;         // retrace edges whose start address has been taken
uint64_t DisplaysTaken;      // the frame whose display start was taken last

// Line 0 of the frame after retrace edge `frame`.
uint64_t DisplayStart(uint64_t frame) {
    uint64_t edge = FrameStart(frame), next = FrameStart(frame + 1);
    return edge + (next - edge) * (FrameLines - RetraceStartLine) / FrameLines;
}

void TakeDisplayStart() {
    Shown.vga = Vga();
    Shown.vga.crtc[0x0C] = uint8_t(StartAtRetrace >> 8);
    Shown.vga.crtc[0x0D] = uint8_t(StartAtRetrace);
    Shown.pelPanning = PelPanning();
}
}  // namespace

void TakeVgaLatches(uint64_t until) {
    for (;;) {
        if (DisplaysTaken < EdgesTaken) {
            if (DisplayStart(EdgesTaken) > until) return;
            DisplaysTaken = EdgesTaken;
            TakeDisplayStart();
        } else {
            if (FrameStart(EdgesTaken + 1) > until) return;
            EdgesTaken++;
            StartAtRetrace = StartAddress();
        }
    }
}

void ResetVgaLatches() {
    EdgesTaken = DisplaysTaken = 0;
    StartAtRetrace = StartAddress();
    TakeDisplayStart();
}

const FrameRegisters& ShownFrame() { return Shown; }
const VgaState& FrameVga() { return Shown.vga; }

}  // namespace host
