// The video BIOS of a VGA (INT 10h): mode sets with their registers, default
// palettes and BIOS data area, the cursor, scrolling, teletype output, the ROM
// fonts where a VGA BIOS keeps them, and the display combination code. On the
// mono profile the BIOS is a monochrome card's: mode 07h only, text memory at B000h.
#include <string.h>
#include "platform/host/bios/int10.h"
#include "platform/host/hardware/memory.h"
#include "platform/host/hardware/rom_fonts.h"
#include "platform/host/hardware/vga.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
uint8_t DisplayCode;

// What the BIOS loads into the attribute controller: text colour c shows DAC
// entry AttrDefault[c], the EGA's 6-bit rgbRGB colour numbers.
const uint8_t AttrDefault[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// CRTC 00h..18h after a BIOS mode set.
const uint8_t CrtcMode03[0x19] = {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
                                  0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                  0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
// The monochrome card's 6845 in mode 07h: 9x14 cells, 25 rows, cursor 0B0Ch.
const uint8_t CrtcMode07[0x19] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02,
                                  0x0D, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x00};
const uint8_t CrtcMode13[0x19] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                  0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                  0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};

// The EGA palette: colour number rgbRGB, bit set = 2/3 (upper case) or 1/3 of full.
void EgaColour(uint8_t n, uint8_t rgb[3]) {
    rgb[0] = uint8_t(((n >> 2) & 1) * 0x2A + ((n >> 5) & 1) * 0x15);
    rgb[1] = uint8_t(((n >> 1) & 1) * 0x2A + ((n >> 4) & 1) * 0x15);
    rgb[2] = uint8_t((n & 1) * 0x2A + ((n >> 3) & 1) * 0x15);
}

// The 256-colour default of mode 13h: the 16 EGA colours, a 16-step grey ramp,
// then nine 24-colour hue circles (three intensities by three saturations), black.
const uint8_t Grey[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                          0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
const uint8_t HueLevels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
void LoadDac(uint8_t mode) {
    memset(Vga().dac, 0, sizeof Vga().dac);
    if (mode == 0x13) {
        for (int i = 0; i < 16; i++) EgaColour(AttrDefault[i], Vga().dac[i]);
        for (int i = 0; i < 16; i++) Vga().dac[16 + i][0] = Vga().dac[16 + i][1] = Vga().dac[16 + i][2] = Grey[i];
        for (int block = 0; block < 9; block++) {
            const uint8_t* l = HueLevels[block];
            for (int s = 0; s < 24; s++) {
                // blue -> magenta -> red -> yellow -> green -> cyan -> blue, 4 steps each.
                int seg = s / 4, t = s % 4;
                uint8_t r, g, b;
                switch (seg) {
                    case 0: r = l[t]; g = l[0]; b = l[4]; break;
                    case 1: r = l[4]; g = l[0]; b = l[4 - t]; break;
                    case 2: r = l[4]; g = l[t]; b = l[0]; break;
                    case 3: r = l[4 - t]; g = l[4]; b = l[0]; break;
                    case 4: r = l[0]; g = l[4]; b = l[t]; break;
                    default: r = l[0]; g = l[4 - t]; b = l[4]; break;
                }
                uint8_t* e = Vga().dac[32 + block * 24 + s];
                e[0] = r;
                e[1] = g;
                e[2] = b;
            }
        }
    } else {
        for (int i = 0; i < 64; i++) EgaColour(uint8_t(i), Vga().dac[i]);
    }
}

void WriteBdaWord(uint16_t off, uint16_t v) { pc::PokeW(pc::Far(0x40, off), v); }
void WriteBdaByte(uint16_t off, uint8_t v) { pc::PokeB(pc::Far(0x40, off), v); }

void SyncCursorLocation() {
    uint16_t at = uint16_t(Vga().cursorRow * 80 + Vga().cursorColumn);
    Vga().crtc[0x0E] = uint8_t(at >> 8);
    Vga().crtc[0x0F] = uint8_t(at);
    WriteBdaWord(0x50, uint16_t(Vga().cursorRow << 8 | Vga().cursorColumn));
}

// INT 10h AH=01h on a 16-line cell: a VGA BIOS takes values meant for the CGA's
// 8-line cell and moves them to the same place of the taller cell, so that the
// classic 0607h underline stays an underline (0D0Eh) and 0304h stays visible.
void SetCursorShape(uint8_t start, uint8_t end) {
    Vga().cursorShape = uint16_t(start << 8 | end);
    WriteBdaWord(0x60, Vga().cursorShape);
    const uint8_t last = uint8_t((Vga().mode == 0x13 ? 8 : 16) - 1);
    // A monochrome card's BIOS writes the lines as given, for its own 14-line cell.
    bool emulate = (start & 0xE0) == 0 && (end & 0xE0) == 0 && Options().profile != Profile::Mono;
    if (emulate && end < start) {
        if (end != 0) {  // a wrapped cursor runs on to the bottom of the cell
            start = end;
            end = last;
        }
    } else if (emulate && end > 3) {
        if (start + 2 < end) {
            if (start > 2) start = uint8_t((last + 1) / 2);  // the lower half
            end = last;                                      // or the whole cell
        } else {
            start = uint8_t(last - (end - start));  // a thin cursor near the bottom
            end = last;
            if (last > 12) {  // above the underline row of a tall cell
                start--;
                end--;
            }
        }
    }
    Vga().crtc[0x0A] = start;
    Vga().crtc[0x0B] = end;
}

void ScrollWindow(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                  uint8_t right) {
    if (bottom > 24) bottom = 24;
    if (right > 79) right = 79;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = uint8_t(height);
    uint8_t* mem = TextMemory();
    auto cell = [&](int row, int col) { return mem + (row * 80 + col) * 2; };
    for (int i = 0; i < height; i++) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        for (int col = left; col <= right; col++) {
            uint8_t* d = cell(row, col);
            if (i < height - lines) {
                const uint8_t* s = cell(from, col);
                d[0] = s[0];
                d[1] = s[1];
            } else {
                d[0] = ' ';
                d[1] = attr;
            }
        }
    }
}

void WriteCells(uint8_t ch, uint8_t attr, bool withAttr, uint16_t count) {
    int at = Vga().cursorRow * 80 + Vga().cursorColumn;
    for (uint16_t i = 0; i < count && at + i < 80 * 25; i++) {
        TextMemory()[(at + i) * 2] = ch;
        if (withAttr) TextMemory()[(at + i) * 2 + 1] = attr;
    }
}

void GetRomFontPointer(pc::Regs& r) {
    uint8_t which = uint8_t(r.bx >> 8);
    uint16_t seg, off, height;
    switch (which) {
        case 0x03: seg = RomFontSegment; off = RomFont8x8Offset; height = 8; break;
        case 0x04: seg = VgaRomSegment; off = VgaRomFont8x8HighOffset; height = 8; break;
        case 0x06: seg = VgaRomSegment; off = VgaRomFont8x16Offset; height = 16; break;
        default: Unemulated("INT 10h AX=1130h font", r.bx); return;
    }
    r.es = seg;
    r.bp = off;
    r.cx = height;
    r.dx = uint16_t((r.dx & 0xFF00) | 24);
}
}  // namespace

void SetDisplayCombinationCode(uint8_t bl) { DisplayCode = bl; }

void SetBiosVideoMode(uint8_t al) {
    uint8_t mode = al & 0x7F;
    const bool mono = Options().profile == Profile::Mono;
    if (mono) {
        mode = 0x07;  // a monochrome card has this one mode, whatever is asked
    } else if (mode != 0x03 && mode != 0x13 && mode != 0x07) {
        Unemulated("INT 10h AH=00h video mode", al);
        return;
    }
    LoadVgaRegisters(mode, mono ? CrtcMode07 : mode == 0x13 ? CrtcMode13 : CrtcMode03, AttrDefault);
    LoadDac(mode);
    if (!(al & 0x80)) {
        if (mode == 0x13) {
            memset(FrameBufferMemory(), 0, 0x10000);
        } else {
            for (int i = 0; i < (mono ? 0x800 : 0x4000); i++) {
                TextMemory()[i * 2] = ' ';
                TextMemory()[i * 2 + 1] = 0x07;
            }
        }
    }
    // The BIOS data area, as a VGA BIOS leaves it.
    WriteBdaByte(0x49, mode);
    WriteBdaWord(0x4A, mode == 0x13 ? 40 : 80);
    WriteBdaWord(0x4C, mode == 0x13 ? 0xFA00 : 0x1000);
    WriteBdaWord(0x4E, 0);
    for (int page = 0; page < 8; page++) WriteBdaWord(uint16_t(0x50 + page * 2), 0);
    WriteBdaByte(0x62, 0);
    WriteBdaWord(0x63, mode == 0x07 ? 0x3B4 : 0x3D4);
    WriteBdaByte(0x84, 24);
    WriteBdaWord(0x85, mono ? 14 : mode == 0x13 ? 8 : 16);
    Vga().cursorColumn = Vga().cursorRow = 0;
    SyncCursorLocation();
    if (mode == 0x07) SetCursorShape(0x0B, 0x0C);
    else SetCursorShape(0x06, 0x07);
}

void ResetVideoBios() {
    DisplayCode = Options().profile == Profile::Mono ? 0x01 : 0x08;
    // The ROM fonts where the BIOS keeps them.
    memcpy(Memory() + (uint32_t(RomFontSegment) << 4) + RomFont8x8Offset, VgaFont8x8, 128 * 8);
    memcpy(Memory() + (uint32_t(VgaRomSegment) << 4) + VgaRomFont8x8HighOffset, VgaFont8x8 + 128 * 8, 128 * 8);
    memcpy(Memory() + (uint32_t(VgaRomSegment) << 4) + VgaRomFont8x16Offset, VgaFont8x16, sizeof VgaFont8x16);
    pc::PokeW(pc::Far(0, 0x1F * 4), VgaRomFont8x8HighOffset);  // INT 1Fh: the upper 8x8 half
    pc::PokeW(pc::Far(0, 0x1F * 4 + 2), VgaRomSegment);
    SetBiosVideoMode(0x03);
}

void TeletypeChar(uint8_t c) {
    switch (c) {
        case 0x07: return;  // bell
        case 0x08:
            if (Vga().cursorColumn > 0) Vga().cursorColumn--;
            break;
        case 0x0A: Vga().cursorRow++; break;
        case 0x0D: Vga().cursorColumn = 0; break;
        default:
            WriteCells(c, 0, false, 1);
            if (++Vga().cursorColumn >= 80) {
                Vga().cursorColumn = 0;
                Vga().cursorRow++;
            }
    }
    if (Vga().cursorRow > 24) {
        uint8_t attr = TextMemory()[(24 * 80 + 79) * 2 + 1];
        ScrollWindow(true, 1, attr, 0, 0, 24, 79);
        Vga().cursorRow = 24;
    }
    SyncCursorLocation();
}

void Int10(pc::Regs& r) {
    uint8_t ah = uint8_t(r.ax >> 8), al = uint8_t(r.ax);
    switch (ah) {
        case 0x00: SetBiosVideoMode(al); break;
        case 0x01: SetCursorShape(uint8_t(r.cx >> 8), uint8_t(r.cx)); break;
        case 0x02:  // only page 0 is shown; other pages are not emulated
            Vga().cursorRow = uint8_t(r.dx >> 8);
            Vga().cursorColumn = uint8_t(r.dx);
            SyncCursorLocation();
            break;
        case 0x03:
            r.dx = uint16_t(Vga().cursorRow << 8 | Vga().cursorColumn);
            r.cx = Vga().cursorShape;
            break;
        case 0x05:
            if (al != 0) Unemulated("INT 10h AH=05h display page", r.ax);
            break;
        case 0x06:
        case 0x07:
            ScrollWindow(ah == 0x06, al, uint8_t(r.bx >> 8), uint8_t(r.cx >> 8), uint8_t(r.cx), uint8_t(r.dx >> 8),
                         uint8_t(r.dx));
            break;
        case 0x08: {
            const uint8_t* cell = TextMemory() + (Vga().cursorRow * 80 + Vga().cursorColumn) * 2;
            r.ax = uint16_t(cell[1] << 8 | cell[0]);
            break;
        }
        case 0x09: WriteCells(al, uint8_t(r.bx), true, r.cx); break;
        case 0x0A: WriteCells(al, 0, false, r.cx); break;
        case 0x0E: TeletypeChar(al); break;
        case 0x0F: r.ax = uint16_t((Vga().mode == 0x13 ? 40 : 80) << 8 | Vga().mode); r.bx &= 0x00FF; break;
        case 0x10:
            if (al == 0x10) {
                uint8_t* e = Vga().dac[uint8_t(r.bx)];
                e[0] = uint8_t(r.dx >> 8) & 63;
                e[1] = uint8_t(r.cx >> 8) & 63;
                e[2] = uint8_t(r.cx) & 63;
            } else if (al == 0x15) {
                const uint8_t* e = Vga().dac[uint8_t(r.bx)];
                r.dx = uint16_t(e[0] << 8 | (r.dx & 0xFF));
                r.cx = uint16_t(e[1] << 8 | e[2]);
            } else {
                Unemulated("INT 10h AH=10h palette", r.ax);
            }
            break;
        case 0x11:
            if (al == 0x30) GetRomFontPointer(r);
            else Unemulated("INT 10h AH=11h character generator", r.ax);
            break;
        case 0x12:
            if (uint8_t(r.bx) == 0x10) r.bx = 0x0003;  // colour, 256 KiB
            else Unemulated("INT 10h AH=12h", r.bx);
            break;
        case 0x1A:
            // A CGA BIOS has no function 1Ah and leaves every register alone.
            if (al == 0x00 && Options().profile != Profile::NoVga) {
                r.ax = 0x001A;
                r.bx = DisplayCode;  // 08h: VGA with analogue colour display, 01h: MDA; no second one
            } else if (al != 0x00) {
                Unemulated("INT 10h AH=1Ah", r.ax);
            }
            break;
        default: Unemulated("INT 10h", r.ax);
    }
}


}  // namespace host
