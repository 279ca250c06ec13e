// DAC colours to the 16 of an ANSI-BBS terminal.
#include <gtest/gtest.h>
#include "frontends/terminal/ansi16.h"

namespace {
using terminal::Cell;

// Checks how RGB colours become indexes into the 16 text colours, first one colour at a time and
// then for whole cells. Backgrounds have only indexes 0 to 7, so ReduceTo16Colours rewrites a
// picture in place and may change a cell's character as well, to get a bright colour into the
// foreground. Input cells hold RGB values, while the expected ones hold indexes in the same
// fields.
TEST(Ansi16, TheNearestOfTheSixteen) {
    const uint32_t exact[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; i++) EXPECT_EQ(terminal::NearestColour(exact[i]), i);
    // 2Ch is 44 from black and 41 from 55h in each channel, so dark grey wins narrowly.
    EXPECT_EQ(terminal::NearestColour(0x2C2C2C), 8) << "the title's dark grey";
    EXPECT_EQ(terminal::NearestColour(0xFF4040), 12);
    EXPECT_EQ(terminal::NearestColour(0xF00000), 4);
    // By plain squared distance brown (AA5500) would win, 14450 against 21675 for black.
    EXPECT_EQ(terminal::NearestBackground(0x555555), 0) << "grey stays grey, not brown";
    EXPECT_EQ(terminal::NearestBackground(0xFFFFFF), 7);
    // Here too plain squared distance favours brown, 11762 against 15417, yet red is expected.
    EXPECT_EQ(terminal::NearestBackground(0xFF4040), 4);
}

// Turning a half block round swaps its colours and its half together: DFh in black on yellow
// becomes DCh in yellow on black, the same picture with the bright colour in front.
TEST(Ansi16, EachCellShowsItsColoursAsFarAsTheTerminalCan) {
    struct Case {
        Cell in, out;
        const char* why;
    } cases[] = {
        {{'A', 0xFFFFFF, 0x0000AA}, {'A', 15, 1}, "plain: bright on dark"},
        {{' ', 0xAAAAAA, 0x2C2C2C}, {0xDB, 8, 0}, "a blank cell on a bright background: a full block"},
        {{0xDB, 0xFF5555, 0xFFFFFF}, {0xDB, 12, 7}, "a full block shows its foreground only"},
        {{0xDF, 0x000000, 0xFFFF55}, {0xDC, 14, 0}, "a half block turns round for a bright lower half"},
        {{0xDE, 0xAA0000, 0x55FF55}, {0xDD, 10, 4}, "and the right half for a bright left"},
        {{'x', 0xAAAAAA, 0x2C2C2C}, {'x', 7, 0}, "a character keeps the nearest dark background"},
        {{'x', 0x10109A, 0x10109A}, {' ', 1, 1}, "a washed-out palette shows only colour"},
        {{'x', 0x707070, 0x707070}, {0xDB, 8, 0}, "in a bright colour as a full block"},
        {{'x', 0x0000AA, 0x0000A0}, {' ', 1, 1}, "colours that meet in one are blank"},
    };
    for (const Case& c : cases) {
        terminal::Picture p = {};
        p.cells[0][0] = c.in;
        terminal::ReduceTo16Colours(p);
        const Cell& got = p.cells[0][0];
        EXPECT_EQ(got.ch, c.out.ch) << c.why;
        // A blank shows no foreground and a full block no background, so the hidden colour in a
        // row is not compared.
        if (c.out.ch != ' ') {
            EXPECT_EQ(got.fg, c.out.fg) << c.why;
        }
        if (c.out.ch != 0xDB) {
            EXPECT_EQ(got.bg, c.out.bg) << c.why;
        }
    }
}

TEST(Ansi16, Mode13hCellsAreHalfBlocksOrShades) {
    struct Case {
        uint32_t top, bottom;
        Cell out;
        const char* why;
    } cases[] = {
        {0xFFFFFF, 0x000000, {0xDF, 15, 0}, "two colours of the 16: the upper half block"},
        {0x000000, 0xFF5555, {0xDC, 12, 0}, "the bright half in front"},
        {0x550000, 0x550000, {0xB1, 4, 0}, "between black and red: half of red over black"},
        {0x2A0000, 0x2A0000, {0xB0, 4, 0}, "a quarter"},
        {0xAA0000, 0xAA0000, {' ', 4, 4}, "a colour of its own"},
    };
    for (const Case& c : cases) {
        terminal::Picture p = {};
        p.graphics = true;
        // In graphics a cell is two pixels, the top one as foreground of the upper half block and
        // the bottom one as background. Equal pixels may become a shade: 55h is half of AAh,
        // giving B1h, and 2Ah about a quarter, giving B0h.
        p.cells[0][0] = Cell{0xDF, c.top, c.bottom};
        terminal::ReduceTo16Colours(p);
        const Cell& got = p.cells[0][0];
        EXPECT_EQ(got.ch, c.out.ch) << c.why;
        EXPECT_EQ(got.bg, c.out.bg) << c.why;
        if (c.out.ch != ' ') {
            EXPECT_EQ(got.fg, c.out.fg) << c.why;
        }
    }
}

}  // namespace
