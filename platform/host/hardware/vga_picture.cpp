// The picture as the monitor shows it, scan line by scan line as the CRTC
// makes it: start address, preset row scan, line compare (the split screen),
// the cursor, pel panning; 9-dot text cells and the attribute controller's
// colour mapping; mode 13h doubled in both directions; a monochrome card's mode
// 07h in 9x14 cells with its own reading of the attribute. Every register is
// the frame's own, as the VGA took it (vga_latch.cpp).
#include <string.h>
#include "base/colours.h"
#include "platform/host/hardware/rom_fonts.h"
#include "platform/host/hardware/vga.h"
#include "platform/host/hardware/vga_latch.h"
#include "platform/host/machine.h"

namespace host {

namespace {
inline uint8_t Wide(uint8_t v) { return base::DacTo8(v); }

void DacRgb(uint8_t entry, uint8_t rgb[3]) {
    const uint8_t* e = Vga().dac[entry];
    rgb[0] = Wide(e[0]);
    rgb[1] = Wide(e[1]);
    rgb[2] = Wide(e[2]);
}

// One scan line of a glyph as 9 dots, bit 8 leftmost: line graphics (C0h..DFh)
// run on into the 9th dot.
uint16_t GlyphDots(const uint8_t* font, uint8_t rows, uint8_t ch, uint8_t scan) {
    uint16_t bits = scan < rows ? uint16_t(font[ch * rows + scan] << 1) : 0;
    if (ch >= 0xC0 && ch <= 0xDF) bits |= (bits >> 1) & 1;
    return bits;
}

void PutDots(uint8_t* px, uint16_t bits, const uint8_t* fg, const uint8_t* bg) {
    for (int x = 0; x < 9; x++) {
        const uint8_t* c = (bits >> (8 - x)) & 1 ? fg : bg;
        px[x * 3] = c[0];
        px[x * 3 + 1] = c[1];
        px[x * 3 + 2] = c[2];
    }
}

bool CursorOn(uint16_t at, uint8_t scan) {
    const VgaState& v = ShownFrame().vga;
    const uint8_t start = v.crtc[0x0A] & 0x1F, end = v.crtc[0x0B] & 0x1F;
    return !(v.crtc[0x0A] & 0x20) && at == uint16_t(v.crtc[0x0E] << 8 | v.crtc[0x0F]) && start <= end &&
           scan >= start && scan <= end;
}

uint16_t FrameStartAddress() { return uint16_t(ShownFrame().vga.crtc[0x0C] << 8 | ShownFrame().vga.crtc[0x0D]); }

void RenderText(Frame& f) {
    const FrameRegisters& r = ShownFrame();
    const VgaState& v = r.vga;
    const int width = 720, height = 400, columns = 80;
    f.width = width;
    f.height = height;
    f.rgb.resize(size_t(width) * height * 3);  // every dot of it is drawn below
    uint8_t colour[16][3];
    for (int c = 0; c < 16; c++) DacRgb(AttributePalette()[c], colour[c]);
    // A cell's scan line of one colour, ready to copy: most scan lines of the art
    // are blank or solid.
    uint8_t run[16][27];
    for (int c = 0; c < 16; c++)
        for (int x = 0; x < 9; x++) memcpy(run[c] + x * 3, colour[c], 3);
    const uint8_t* mem = TextMemory();
    const uint8_t maxScan = v.crtc[0x09] & 0x1F;
    const uint16_t split = LineCompare(v.crtc);
    const uint16_t rowCells = uint16_t(v.crtc[0x13] * 2);
    // Pel panning in 9-dot text: 8 shifts nothing, 0..7 shift 1..8 dots to the
    // left, the dots coming in from an 81st cell.
    const int shift = r.pelPanning < 8 ? r.pelPanning + 1 : 0;
    uint8_t panned[(columns + 1) * 9 * 3];

    // The cursor: its cell, and which of a cell's scan lines it covers.
    const uint16_t cursorAt = uint16_t(v.crtc[0x0E] << 8 | v.crtc[0x0F]);
    uint32_t cursorScans = 0;
    for (uint8_t sc = 0; sc < 32; sc++) cursorScans |= uint32_t(CursorOn(cursorAt, sc)) << sc;

    uint16_t rowStart = FrameStartAddress();
    uint8_t scan = v.crtc[0x08] & 0x1F;
    for (int y = 0; y < height; y++) {
        uint8_t* line = f.rgb.data() + size_t(y) * width * 3;
        uint8_t* dots = shift ? panned : line;
        for (int col = 0; col < columns + (shift ? 1 : 0); col++) {
            uint16_t at = uint16_t(rowStart + col);
            const uint8_t* cell = mem + (uint32_t(at) * 2 & 0x7FFF);
            uint8_t ch = cell[0], attr = cell[1];
            // Blink is drawn in its visible phase; bit 7 only takes the bright background away.
            const uint8_t* fg = colour[attr & 0x0F];
            const uint8_t* bg = colour[(attr >> 4) & 0x07];
            uint16_t bits = at == cursorAt && (cursorScans >> scan & 1) ? 0x1FF : GlyphDots(VgaFont8x16, 16, ch, scan);
            uint8_t* px = dots + col * 9 * 3;
            if (bits == 0) memcpy(px, run[(attr >> 4) & 0x07], 27);
            else if (bits == 0x1FF) memcpy(px, run[attr & 0x0F], 27);
            else PutDots(px, bits, fg, bg);
        }
        if (shift) memcpy(line, panned + shift * 3, size_t(width) * 3);
        // The CRTC moves on after the line: to the next row of cells after the
        // cell's last scan line, and back to memory offset 0 after the line
        // compare line.
        if (y == split) {
            rowStart = 0;
            scan = 0;
        } else if (scan == maxScan) {
            scan = 0;
            rowStart = uint16_t(rowStart + rowCells);
        } else {
            scan = uint8_t((scan + 1) & 0x1F);
        }
    }
}

// Mode 07h: 25 rows of monochrome text, in 9x14 cells (720x350) on the
// monochrome card, in 9x16 cells (720x400) on a VGA. Leaving bits 3 and 7 aside,
// an attribute is nothing (00h), reverse (70h), or text on black, bright with
// bit 3 and underlined for 01h.
void RenderMono(Frame& f) {
    const bool mda = (Vga().crtc[0x09] & 0x1F) == 13;
    const int width = 720, rows = 25, columns = 80, cell = mda ? 14 : 16, underline = mda ? 12 : 13;
    const uint8_t* font = mda ? VgaFont8x14 : VgaFont8x16;
    static const uint8_t Black[3] = {0, 0, 0}, Normal[3] = {0xAA, 0xAA, 0xAA}, Bright[3] = {0xFF, 0xFF, 0xFF};
    f.width = width;
    f.height = rows * cell;
    f.rgb.assign(size_t(width) * f.height * 3, 0);
    const uint8_t* mem = TextMemory();
    for (int y = 0; y < f.height; y++) {
        uint8_t* line = f.rgb.data() + size_t(y) * width * 3;
        const uint8_t scan = uint8_t(y % cell);
        for (int col = 0; col < columns; col++) {
            uint16_t at = uint16_t(FrameStartAddress() + (y / cell) * columns + col);
            const uint8_t* c = mem + (uint32_t(at) * 2 & 0x0FFF);
            uint8_t ch = c[0], attr = c[1];
            const uint8_t *fg = attr & 0x08 ? Bright : Normal, *bg = Black;
            if ((attr & 0x77) == 0x70) {
                fg = Black;
                bg = Normal;
            } else if ((attr & 0x77) == 0x00) {
                fg = Black;
            }
            uint16_t bits = GlyphDots(font, uint8_t(cell), ch, scan);
            if ((attr & 0x77) == 0x01 && scan == underline) bits = 0x1FF;
            if (CursorOn(at, scan)) bits = 0x1FF;
            PutDots(line + col * 9 * 3, bits, fg, bg);
        }
    }
}

void RenderMode13(Frame& f) {
    f.width = 640;
    f.height = 400;
    f.rgb.assign(size_t(640) * 400 * 3, 0);
    uint8_t palette[256][3];
    for (int i = 0; i < 256; i++) DacRgb(uint8_t(i), palette[i]);
    const uint8_t* fb = FrameBufferMemory();
    const int shift = (ShownFrame().pelPanning & 7) >> 1;  // 256 colours: 0, 2, 4, 6 shift 0..3 pixels
    for (int y = 0; y < 400; y++) {
        uint8_t* line = f.rgb.data() + size_t(y) * 640 * 3;
        const uint8_t* src = fb + (y / 2) * 320 + shift;
        for (int x = 0; x < 640; x++) {
            const uint8_t* c = palette[src[x / 2]];
            line[x * 3] = c[0];
            line[x * 3 + 1] = c[1];
            line[x * 3 + 2] = c[2];
        }
    }
}
}  // namespace

const uint8_t* TextFont8x16() { return VgaFont8x16; }

void RenderFrame(Frame& out) {
    const uint8_t mode = ShownFrame().vga.mode;
    if (mode == 0x13) RenderMode13(out);
    else if (mode == 0x07) RenderMono(out);
    else RenderText(out);
}

void PictureMakings(std::vector<uint8_t>& out) {
    const VgaState& v = Vga();
    const FrameRegisters& shown = ShownFrame();
    // The registers both as they stand and as the frame took them (vga_latch.cpp).
    const uint8_t* registers = reinterpret_cast<const uint8_t*>(&v);
    const uint8_t* latched = reinterpret_cast<const uint8_t*>(&shown);
    out.clear();
    out.insert(out.end(), registers, registers + sizeof v);
    out.insert(out.end(), latched, latched + sizeof(FrameRegisters));
    out.insert(out.end(), AttributePalette(), AttributePalette() + 16);
    if (v.mode == 0x13) {
        out.insert(out.end(), FrameBufferMemory(), FrameBufferMemory() + 64000);
        return;
    }
    // Text: the cells a frame can reach, from its start address on (a row more
    // for a scrolled picture) and, for a split, from offset 0 on.
    const uint8_t* mem = TextMemory();
    const uint32_t mask = v.mode == 0x07 ? 0x0FFF : 0x7FFF;
    const uint32_t rowBytes = shown.vga.crtc[0x13] * 4u, reach = 26 * (rowBytes ? rowBytes : 160);
    const uint32_t start = uint32_t(shown.vga.crtc[0x0C] << 8 | shown.vga.crtc[0x0D]) * 2;
    size_t at = out.size();
    out.resize(at + reach);
    for (uint32_t i = 0; i < reach; i++) out[at + i] = mem[(start + i) & mask];
    out.insert(out.end(), mem, mem + (reach < mask + 1 ? reach : mask + 1));
}

}  // namespace host
