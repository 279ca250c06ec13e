#include "frontends/terminal/ansi16.h"
#include <algorithm>
#include "base/colours.h"

namespace terminal {

namespace {
// The colours a BBS terminal shows for the 16 numbers: the EGA's, as the VGA
// BIOS loads them.
constexpr uint32_t Colours[16] = {
    base::Rgb24(base::Colours16[0]),  base::Rgb24(base::Colours16[1]),  base::Rgb24(base::Colours16[2]),
    base::Rgb24(base::Colours16[3]),  base::Rgb24(base::Colours16[4]),  base::Rgb24(base::Colours16[5]),
    base::Rgb24(base::Colours16[6]),  base::Rgb24(base::Colours16[7]),  base::Rgb24(base::Colours16[8]),
    base::Rgb24(base::Colours16[9]),  base::Rgb24(base::Colours16[10]), base::Rgb24(base::Colours16[11]),
    base::Rgb24(base::Colours16[12]), base::Rgb24(base::Colours16[13]), base::Rgb24(base::Colours16[14]),
    base::Rgb24(base::Colours16[15])};
static_assert(Colours[6] == 0xAA5500 && Colours[8] == 0x555555 && Colours[15] == 0xFFFFFF);

const uint8_t FullBlock = 0xDB;

// Half blocks and the glyph that shows the other half.
struct HalfBlock {
    uint8_t ch, other;
};
const HalfBlock HalfBlocks[] = {{0xDF, 0xDC}, {0xDC, 0xDF}, {0xDD, 0xDE}, {0xDE, 0xDD}};

const uint8_t UpperHalf = 0xDF, LowerHalf = 0xDC;

int Distance(uint32_t a, uint32_t b) {
    int dr = int(a >> 16) - int(b >> 16), dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF),
        db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// A cell whose background needs a bright colour: a blank cell becomes a full
// block in it, a half block its other half with the colours turned round.
// False when the glyph has no such form.
bool BrightBackground(Cell& c, uint32_t fgRgb, uint32_t bgRgb, uint8_t bg16) {
    if (Blank(c.ch) || c.ch == FullBlock) {
        if (Blank(c.ch)) c.fg = bg16;
        c.ch = FullBlock;
        c.bg = NearestBackground(bgRgb);
        return true;
    }
    for (const HalfBlock& h : HalfBlocks) {
        if (c.ch != h.ch) continue;
        c.ch = h.other;
        c.fg = bg16;
        c.bg = NearestBackground(fgRgb);
        return true;
    }
    return false;
}
// The shade characters and how much of the foreground each shows, in quarters.
struct Shade {
    uint8_t ch;
    int quarters;
};
const Shade Shades[] = {{0xB0, 1}, {0xB1, 2}, {0xB2, 3}};

uint32_t Mix(uint32_t fg, uint32_t bg, int quarters) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
        out |= ((f * uint32_t(quarters) + b * uint32_t(4 - quarters) + 2) / 4) << shift;
    }
    return out;
}

uint32_t Average(uint32_t a, uint32_t b) { return Mix(a, b, 2); }

// Every colour a shade character makes of a foreground over a background; the
// bright foregrounds first, so of two ways to one colour the one in front wins.
struct Mixed {
    uint32_t rgb;
    uint8_t ch, fg, bg;
};
struct MixedColours {
    Mixed all[16 * 8 * 3];
    MixedColours() {
        int n = 0;
        for (int f = 15; f >= 0; f--) {
            for (uint8_t b = 0; b < 8; b++) {
                for (const Shade& s : Shades)
                    all[n++] = Mixed{Mix(Colours[f], Colours[b], s.quarters), s.ch, uint8_t(f), b};
            }
        }
    }
};
const MixedColours Mixes;

// A cell of mode 13h: its halves in a half block, or the whole cell in one
// colour that a shade character mixes of two, whichever comes nearer; so the
// intro's red glow shows in shades of red rather than falling to black.
void ReduceGraphicsCell(Cell& c) {
    const uint32_t top = c.fg, bottom = c.bg;
    // A half block: each half the nearest it can be, the bright one in front.
    const uint8_t topFg = NearestColour(top), bottomFg = NearestColour(bottom);
    const uint8_t topBg = NearestBackground(top), bottomBg = NearestBackground(bottom);
    const int upper = Distance(top, Colours[topFg]) + Distance(bottom, Colours[bottomBg]);
    const int lower = Distance(bottom, Colours[bottomFg]) + Distance(top, Colours[topBg]);
    int best = std::min(upper, lower);
    c = upper <= lower ? Cell{UpperHalf, topFg, bottomBg} : Cell{LowerHalf, bottomFg, topBg};
    // One colour for both halves costs the halves' own difference besides.
    const uint32_t average = Average(top, bottom);
    const int apart = Distance(top, bottom) / 2;
    for (const Mixed& m : Mixes.all) {
        int error = 2 * Distance(average, m.rgb) + apart;
        if (error < best) {
            best = error;
            c = Cell{m.ch, m.fg, m.bg};
        }
    }
    if (c.fg == c.bg) c.ch = ' ';
}
}  // namespace

uint8_t NearestColour(uint32_t rgb) {
    uint8_t best = 0;
    for (int i = 1; i < 16; i++) {
        if (Distance(rgb, Colours[i]) < Distance(rgb, Colours[best])) best = uint8_t(i);
    }
    return best;
}

uint8_t NearestBackground(uint32_t rgb) { return NearestColour(rgb) & 7; }

void ReduceTo16Colours(Picture& p) {
    for (auto& row : p.cells) {
        for (Cell& c : row) {
            if (p.graphics) {
                ReduceGraphicsCell(c);
                continue;
            }
            const uint32_t fgRgb = c.fg, bgRgb = c.bg;
            if (fgRgb == bgRgb) c.ch = ' ';  // a washed-out palette shows nothing but colour
            const uint8_t bg16 = NearestColour(bgRgb);
            c.fg = NearestColour(fgRgb);
            if (bg16 < 8) c.bg = bg16;
            else if (!BrightBackground(c, fgRgb, bgRgb, bg16)) c.bg = NearestBackground(bgRgb);
            if (c.fg == c.bg && c.ch != FullBlock) c.ch = ' ';
        }
    }
}

}  // namespace terminal
