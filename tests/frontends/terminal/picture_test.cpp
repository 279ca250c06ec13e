// The terminal's picture from the emulated VGA: rows as the CRTC walks them
// (start address, preset row scan taken by whole rows, the split panel), the
// DAC's colours, the cursor, and mode 13h in averaged half blocks.
#include <gtest/gtest.h>
#include "frontends/terminal/picture.h"
#include "tests/common/fresh_pc.h"

namespace {
using terminal::Picture;

// Text memory row r holds the character 'A' + r in every cell.
void LetterRows() {
    for (int r = 0; r < 50; r++) {
        for (int c = 0; c < 80; c++) {
            host::TextMemory()[(r * 80 + c) * 2] = uint8_t('A' + r % 26);
            host::TextMemory()[(r * 80 + c) * 2 + 1] = 0x1F;
        }
    }
}

// The picture of the next frame that shows what was written until now: the VGA
// takes the start address at a retrace and the rest when the display begins.
void TakeShown(Picture& p) {
    host::AdvanceFrames(2);
    terminal::TakePicture(p);
}

// The terminal shows the frame the VGA built, not the registers as they stand:
// written in the retrace, as the programs do, the preset row scan shows in the
// frame that follows and the start address (taken at the retrace edge, before
// the writes) one frame later, as the window, the shots and DOSBox show them.
TEST(TerminalPicture, RegistersShowFromTheFrameThatTookThem) {
    FreshPc();
    LetterRows();
    Picture p;
    TakeShown(p);
    ASSERT_EQ(p.cells[0][0].ch, 'A');
    SetCrtc(0x0C, 0);
    SetCrtc(0x0D, 80);
    SetCrtc(0x08, 8);
    terminal::TakePicture(p);
    EXPECT_EQ(p.cells[0][0].ch, 'A') << "the frame that ended at this retrace";
    host::AdvanceFrames(1);
    terminal::TakePicture(p);
    EXPECT_EQ(p.cells[0][0].ch, 'B') << "the new preset row scan on the old start address";
    host::AdvanceFrames(1);
    terminal::TakePicture(p);
    EXPECT_EQ(p.cells[0][0].ch, 'C') << "both";
}

TEST(TerminalPicture, RowsAreTheRowsTheCrtcShowsAtTheirMiddleLine) {
    struct Case {
        uint16_t start;
        uint8_t presetRowScan;
        uint16_t split;
        char top, row23, row24;
    } cases[] = {
        {0, 0, 0x3FF, 'A', 'X', 'Y'},
        {80 * 3, 0, 0x3FF, 'D', 'A', 'B'},   // 'A' + 26 wraps in the letters
        {80, 7, 0x3FF, 'B', 'Y', 'Z'},       // less than half a row: the row itself
        {80, 8, 0x3FF, 'C', 'Z', 'A'},       // half a row or more: the next
        {80, 0, 383, 'B', 'Y', 'A'},         // the pager's help line: one row of panel
        {80, 0, 391, 'B', 'Y', 'A'},         // half of row 24 in the panel: shown
        {80, 0, 392, 'B', 'Y', 'Z'},         // less than half: not yet
        {80, 0, 375, 'B', 'A', 'B'},         // two rows of panel
    };
    for (const Case& c : cases) {
        FreshPc();
        LetterRows();
        SetCrtc(0x0C, uint8_t(c.start >> 8));
        SetCrtc(0x0D, uint8_t(c.start));
        SetCrtc(0x08, c.presetRowScan);
        Split(c.split);
        Picture p;
        TakeShown(p);
        EXPECT_EQ(p.cells[0][0].ch, c.top) << "start " << c.start << " scan " << int(c.presetRowScan) << " split " << c.split;
        EXPECT_EQ(p.cells[23][79].ch, c.row23) << "start " << c.start << " scan " << int(c.presetRowScan) << " split " << c.split;
        EXPECT_EQ(p.cells[24][40].ch, c.row24) << "start " << c.start << " scan " << int(c.presetRowScan) << " split " << c.split;
    }
}

TEST(TerminalPicture, ColoursComeFromTheDacThroughTheAttributeController) {
    FreshPc();
    host::TextMemory()[0] = 'x';
    host::TextMemory()[1] = 0x1F;  // bright white on blue
    host::TextMemory()[3] = 0x92;  // colour 2 on blue, blinking: the blink takes no colour
    host::TextMemory()[5] = 0xE6;  // colour 6 on yellow's dark half (brown)
    pc::Out(0x3C8, 2);
    pc::Out(0x3C9, 11);
    pc::Out(0x3C9, 11);
    pc::Out(0x3C9, 11);
    Picture p;
    TakeShown(p);
    EXPECT_EQ(p.cells[0][0].fg, 0xFFFFFFu);
    EXPECT_EQ(p.cells[0][0].bg, 0x0000AAu);
    EXPECT_EQ(p.cells[0][1].fg, 0x2C2C2Cu) << "the title's dark grey, as the DAC holds it";
    EXPECT_EQ(p.cells[0][1].bg, 0x0000AAu);
    EXPECT_EQ(p.cells[0][2].fg, 0xAA5500u) << "colour 6 is DAC entry 20";
    EXPECT_EQ(p.cells[0][2].bg, 0xAA5500u);
}

TEST(TerminalPicture, TheCursorIsWhereTheCrtcShowsIt) {
    FreshPc();
    Call(0x10, 0x0200, 0, 0, 0x050A);  // row 5, column 10
    Picture p;
    TakeShown(p);
    ASSERT_TRUE(p.cursorShown);
    EXPECT_EQ(p.cursorRow, 5);
    EXPECT_EQ(p.cursorColumn, 10);
    EXPECT_TRUE(p.cursorLow) << "DOS's underline";
    SetCrtc(0x0C, 0);
    SetCrtc(0x0D, 80);
    TakeShown(p);
    EXPECT_EQ(p.cursorRow, 4) << "the picture moved up a row, the cursor with it";
    Call(0x10, 0x0100, 0, 0x2000);  // hidden
    TakeShown(p);
    EXPECT_FALSE(p.cursorShown);
}

TEST(TerminalPicture, Mode13hIsHalfBlocksOfTheAverageColour) {
    FreshPc();
    Call(0x10, 0x0013);
    uint8_t* fb = host::FrameBufferMemory();
    // Cell (row 1, column 2): pixels x 8..11, y 8..15.
    for (int y = 8; y < 12; y++) {
        for (int x = 8; x < 12; x++) fb[y * 320 + x] = x < 10 ? 15 : 0;  // half white, half black
    }
    for (int y = 12; y < 16; y++) {
        for (int x = 8; x < 12; x++) fb[y * 320 + x] = 4;  // red
    }
    Picture p;
    TakeShown(p);
    const terminal::Cell& c = p.cells[1][2];
    EXPECT_EQ(c.ch, 0xDF) << "the upper half block";
    EXPECT_EQ(c.fg, 0x808080u);
    EXPECT_EQ(c.bg, 0xAA0000u);
    EXPECT_EQ(p.cells[0][0].fg, 0u);
    EXPECT_FALSE(p.cursorShown);
}

}  // namespace
