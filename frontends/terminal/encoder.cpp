#include "frontends/terminal/encoder.h"
#include <map>
#include "base/cp437.h"

namespace terminal {

namespace {
const uint32_t Unknown = Shown::Unknown;
const int MaxRewrite = 4;      // cells of a gap rewritten rather than skipped
const int ClearCells = 1000;   // cells going blank in one colour that earn a clear

// A BBS terminal acts on the control bytes, so the pictures code page 437 has
// for them go out as the printable character nearest in look.
const uint8_t ControlStandIn[32] = {
    ' ', 'o', 'o', 'v', 0xFE, '*', '*', 0xF9, 0xDB, 'o', 0xDB, 'o', 'o', 'd', 'd', '*',
    '>', '<', '|', '!', 'P', 'S', 0xDC, '|', '^', 'v', '>', '<', 0xC0, '-', '^', 'v',
};
const uint8_t DelStandIn = '^';

// The PC's colour numbers in ANSI's order (1 is blue on the PC, red in ANSI).
const int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool SameLook(const Cell& a, const Cell& b) {
    if (a.ch != b.ch || a.bg != b.bg) return false;
    return Blank(a.ch) || a.fg == b.fg;
}

Cell Normal(Cell c) {
    if (Blank(c.ch)) c.ch = ' ';
    return c;
}

void Number(std::string& out, int n) { out += std::to_string(n); }

void Rgb(std::string& out, int base, uint32_t rgb) {
    Number(out, base);
    out += ";2;";
    Number(out, int(rgb >> 16));
    out += ';';
    Number(out, int((rgb >> 8) & 0xFF));
    out += ';';
    Number(out, int(rgb & 0xFF));
}

// Sets the colours for a cell; a blank cell keeps whatever foreground is set.
void SetColours(Shown& s, const Cell& c, std::string& out) {
    uint32_t fg = Blank(c.ch) && s.fg != Unknown ? s.fg : c.fg;
    if (fg == s.fg && c.bg == s.bg) return;
    std::string sgr;
    auto part = [&sgr](const std::string& p) { sgr += (sgr.empty() ? "" : ";") + p; };
    if (s.flavour == Flavour::Unicode) {
        if (fg != s.fg) {
            std::string p;
            Rgb(p, 38, fg);
            part(p);
        }
        if (c.bg != s.bg) {
            std::string p;
            Rgb(p, 48, c.bg);
            part(p);
        }
    } else {
        // Bright is bold: only a reset takes it away (ANSI.SYS knows no 22).
        bool reset = s.fg == Unknown || s.bg == Unknown || (s.fg >= 8 && fg < 8);
        uint32_t was = reset ? 7 : s.fg, wasBg = reset ? 0 : s.bg;
        if (reset) part("0");
        if (fg >= 8 && was < 8) part("1");
        if ((fg & 7) != (was & 7)) part(std::to_string(30 + AnsiColour[fg & 7]));
        if (c.bg != wasBg) part(std::to_string(40 + AnsiColour[c.bg & 7]));
    }
    s.fg = fg;
    s.bg = c.bg;
    if (!sgr.empty()) out += "\x1b[" + sgr + "m";
}

void MoveTo(Shown& s, const Picture& next, int row, int col, std::string& out) {
    if (s.row == row && s.column == col) return;
    if (s.row == row && s.column >= 0 && col > s.column) {
        // Skipped cells: rewritten when that is shorter and needs no colour change.
        int gap = col - s.column;
        std::string rewrite;
        bool can = gap <= MaxRewrite;
        for (int c = s.column; can && c < col; c++) {
            const Cell& cell = next.cells[row][c];
            can = cell.bg == s.bg && (Blank(cell.ch) || cell.fg == s.fg);
            AppendChar(s.flavour, cell.ch, rewrite);
        }
        std::string forward = "\x1b[" + (gap == 1 ? std::string() : std::to_string(gap)) + "C";
        out += can && rewrite.size() <= forward.size() ? rewrite : forward;
    } else if (col == 0 && s.left == 0 && s.row >= 0 && row == s.row + 1 && s.column >= 0) {
        out += "\r\n";
    } else {
        out += "\x1b[";
        Number(out, s.top + row + 1);
        if (s.left + col > 0) {
            out += ';';
            Number(out, s.left + col + 1);
        }
        out += 'H';
    }
    s.row = row;
    s.column = col;
}

// A picture that is mostly one blank colour where it changes is cleared first.
void ClearWhenBlank(const Picture& next, Shown& s, std::string& out) {
    if (s.left != 0 || s.top != 0) return;  // a clear would take the terminal's margins too
    std::map<uint32_t, int> going;          // changed cells that become blank, by colour
    for (int r = 0; r < Rows; r++) {
        for (int c = 0; c < Columns; c++) {
            const Cell n = Normal(next.cells[r][c]);
            if (Blank(n.ch) && !SameLook(n, s.cells[r][c])) going[n.bg]++;
        }
    }
    auto most = going.begin();
    for (auto it = going.begin(); it != going.end(); ++it) {
        if (it->second > most->second) most = it;
    }
    if (most == going.end() || most->second < ClearCells) return;
    SetColours(s, Cell{' ', 0, most->first}, out);
    out += "\x1b[2J";
    s.row = s.column = -1;  // ANSI.SYS homes the cursor, a VT100 leaves it
    for (auto& row : s.cells) {
        for (Cell& c : row) c = Cell{' ', s.fg, most->first};
    }
}
}  // namespace

void AppendChar(Flavour f, uint8_t ch, std::string& out) {
    if (Blank(ch)) {
        out += ' ';
    } else if (f == Flavour::Unicode) {
        out += base::EncodeUtf8(base::Cp437ToUnicode(ch));
    } else {
        out += char(ch < 0x20 ? ControlStandIn[ch] : ch == 0x7F ? DelStandIn : ch);
    }
}

void Forget(Shown& s) {
    for (auto& row : s.cells) {
        for (Cell& c : row) c = Cell{0x01, Unknown, Unknown};
    }
    s.row = s.column = -1;
    s.fg = s.bg = Unknown;
    s.cursorShown = s.cursorLow = -1;
}

void Encode(const Picture& next, Shown& s, std::string& out) {
    ClearWhenBlank(next, s, out);
    for (int r = 0; r < Rows; r++) {
        for (int c = 0; c < Columns; c++) {
            Cell n = Normal(next.cells[r][c]);
            if (SameLook(n, s.cells[r][c])) continue;
            // An ANSI-BBS terminal scrolls when its last cell is written.
            if (s.flavour == Flavour::Ansi16 && r == Rows - 1 && c == Columns - 1) continue;
            MoveTo(s, next, r, c, out);
            SetColours(s, n, out);
            AppendChar(s.flavour, n.ch, out);
            s.cells[r][c] = Cell{n.ch, Blank(n.ch) ? s.fg : n.fg, n.bg};
            // Past the last column terminals differ on where the cursor is.
            if (++s.column == Columns) s.row = s.column = -1;
        }
    }
    if (next.cursorShown) {
        MoveTo(s, next, next.cursorRow, next.cursorColumn, out);
        if (s.flavour == Flavour::Unicode && s.cursorLow != int(next.cursorLow)) {
            out += next.cursorLow ? "\x1b[3 q" : "\x1b[1 q";  // a blinking underline or block
            s.cursorLow = next.cursorLow;
        }
    }
    if (s.cursorShown != int(next.cursorShown)) {
        out += next.cursorShown ? "\x1b[?25h" : "\x1b[?25l";
        s.cursorShown = next.cursorShown;
    }
}

}  // namespace terminal
