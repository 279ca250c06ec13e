// What the monitor shows, cut to the 80x25 cells a terminal has: the text
// screen as the CRTC walks it (start address, preset row scan, the split
// panel), or the 320x200 picture of mode 13h in half blocks, with the DAC's
// colours in 8 bits a component.
#pragma once
#include <stdint.h>
#include "base/screen.h"

namespace terminal {

const int Columns = base::TextColumns, Rows = base::TextRows;

struct Cell {
    uint8_t ch;         // code page 437
    uint32_t fg, bg;    // 0xRRGGBB, or a colour number once reduced to 16
    bool operator==(const Cell& o) const { return ch == o.ch && fg == o.fg && bg == o.bg; }
};

struct Picture {
    Cell cells[Rows][Columns];
    bool cursorShown;
    int cursorRow, cursorColumn;  // 0-based, where the cursor is drawn
    bool cursorLow;               // an underline rather than a block
    bool graphics;                // mode 13h: each cell's two halves in fg and bg
};

// The picture of the machine's current frame.
void TakePicture(Picture& p);

// The characters a VGA draws as nothing but the background.
inline bool Blank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

}  // namespace terminal
