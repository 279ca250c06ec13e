#include "frontends/terminal/picture.h"
#include "base/colours.h"
#include "platform/host/machine.h"

namespace terminal {

namespace {
const uint8_t UpperHalfBlock = 0xDF;

uint32_t Rgb(const uint8_t e[3]) { return base::Rgb24(base::Dac{e[0], e[1], e[2]}); }

// Each terminal row shows the text row the CRTC is in at the middle scan line
// of that row: a smooth scroll moves the picture by whole rows, half way
// through, and a split panel shows as the rows it covers more than half of.
void TakeText(Picture& p) {
    const host::VgaState& v = host::FrameVga();
    const uint8_t(*dac)[3] = host::Vga().dac;
    const uint8_t* mem = host::TextMemory();
    uint32_t colour[16];
    for (int c = 0; c < 16; c++) colour[c] = Rgb(dac[host::AttributePalette()[c]]);
    const int cellLines = (v.crtc[0x09] & 0x1F) + 1;
    const uint16_t split = host::SplitLine(v);
    const uint16_t rowCells = uint16_t(v.crtc[0x13] * 2);
    const uint16_t cursorAt = uint16_t(v.crtc[0x0E] << 8 | v.crtc[0x0F]);
    const uint8_t cursorStart = v.crtc[0x0A] & 0x1F, cursorEnd = v.crtc[0x0B] & 0x1F;
    const bool cursorOn = !(v.crtc[0x0A] & 0x20) && cursorStart <= cursorEnd;
    p.cursorShown = false;
    p.cursorLow = cursorStart >= cellLines / 2;
    p.graphics = false;

    uint16_t rowStart = host::StartAddress(v);
    int scan = v.crtc[0x08] & 0x1F;
    int row = 0;
    for (int y = 0; y < Rows * cellLines && row < Rows; y++) {
        if (y == row * cellLines + cellLines / 2) {
            for (int col = 0; col < Columns; col++) {
                uint16_t at = uint16_t(rowStart + col);
                const uint8_t* m = mem + (uint32_t(at) * 2 & 0x7FFF);
                // Blink shows in its visible phase; bit 7 takes the bright background away.
                p.cells[row][col] = Cell{m[0], colour[m[1] & 0x0F], colour[(m[1] >> 4) & 0x07]};
                if (cursorOn && at == cursorAt && !p.cursorShown) {
                    p.cursorShown = true;
                    p.cursorRow = row;
                    p.cursorColumn = col;
                }
            }
            row++;
        }
        // As the CRTC moves on after each scan line: the next row of cells after
        // a cell's last line, memory offset 0 after the line compare line.
        if (y == split) {
            rowStart = 0;
            scan = 0;
        } else if (scan == cellLines - 1) {
            scan = 0;
            rowStart = uint16_t(rowStart + rowCells);
        } else {
            scan = (scan + 1) & 0x1F;
        }
    }
}

// The monochrome card's mode 07h: text on black, bright with bit 3, reverse
// for 70h, nothing for 00h (its underline shows as plain text).
void TakeMono(Picture& p) {
    const uint32_t Black = 0x000000, Normal = 0xAAAAAA, Bright = 0xFFFFFF;
    const uint8_t* mem = host::TextMemory();
    for (int row = 0; row < Rows; row++) {
        for (int col = 0; col < Columns; col++) {
            uint16_t at = uint16_t(host::StartAddress(host::FrameVga()) + row * Columns + col);
            const uint8_t* m = mem + (uint32_t(at) * 2 & 0x0FFF);
            uint32_t fg = m[1] & 0x08 ? Bright : Normal, bg = Black;
            if ((m[1] & 0x77) == 0x70) {
                fg = Black;
                bg = Normal;
            } else if ((m[1] & 0x77) == 0x00) {
                fg = Black;
            }
            p.cells[row][col] = Cell{m[0], fg, bg};
        }
    }
    p.cursorShown = false;
    p.cursorLow = true;
    p.graphics = false;
}

// Mode 13h: a cell is 4x8 pixels, its upper and lower half each one colour, the
// average of the 16 pixels it covers.
void TakeMode13(Picture& p) {
    const host::VgaState& v = host::Vga();
    const uint8_t* fb = host::FrameBufferMemory();
    const int width = 320, cellWidth = width / Columns, halfHeight = 200 / Rows / 2;
    auto average = [&](int x0, int y0) {
        uint32_t sum[3] = {0, 0, 0};
        for (int y = y0; y < y0 + halfHeight; y++) {
            for (int x = x0; x < x0 + cellWidth; x++) {
                uint32_t c = Rgb(v.dac[fb[y * width + x]]);
                sum[0] += c >> 16;
                sum[1] += (c >> 8) & 0xFF;
                sum[2] += c & 0xFF;
            }
        }
        const uint32_t n = uint32_t(cellWidth * halfHeight);
        return (sum[0] + n / 2) / n << 16 | (sum[1] + n / 2) / n << 8 | (sum[2] + n / 2) / n;
    };
    for (int row = 0; row < Rows; row++) {
        for (int col = 0; col < Columns; col++) {
            int x = col * cellWidth, y = row * halfHeight * 2;
            p.cells[row][col] = Cell{UpperHalfBlock, average(x, y), average(x, y + halfHeight)};
        }
    }
    p.cursorShown = false;
    p.cursorLow = false;
    p.graphics = true;
}
}  // namespace

void TakePicture(Picture& p) {
    switch (host::FrameVga().mode) {
        case 0x13: TakeMode13(p); break;
        case 0x07: TakeMono(p); break;
        default: TakeText(p); break;
    }
}

}  // namespace terminal
