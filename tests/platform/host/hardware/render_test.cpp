// The picture as the CRTC makes it: split screen, start address, preset row
// scan, cursor, the 9th dot, mode 13h, the monochrome card's mode 07h.
#include <gtest/gtest.h>
#include <algorithm>
#include "platform/host/hardware/rom_fonts.h"
#include "tests/common/fresh_pc.h"

namespace {

uint32_t Pixel(const host::Frame& f, int x, int y) {
    const uint8_t* p = f.rgb.data() + (size_t(y) * f.width + x) * 3;
    return uint32_t(p[0] << 16 | p[1] << 8 | p[2]);
}

void FillRow(int row, uint8_t ch, uint8_t attr) {
    for (int c = 0; c < 80; c++) {
        host::TextMemory()[(row * 80 + c) * 2] = ch;
        host::TextMemory()[(row * 80 + c) * 2 + 1] = attr;
    }
}

const uint32_t White = 0xFFFFFF, Blue = 0x0000AA, Grey = 0xAAAAAA, Black = 0;

// The frame that shows what was just written: the VGA takes the start address
// at the next retrace edge and the rest when that frame's display begins, and
// the frame is on the screen until the retrace after it.
void Shown(host::Frame& f) {
    host::AdvanceFrames(2);
    host::RenderFrame(f);
}

// Whether cell column col of a scan line shows glyph row `row` of ch in fg on bg.
bool ShowsGlyphRow(const host::Frame& f, int col, int y, uint8_t ch, int row, uint32_t fg, uint32_t bg) {
    uint8_t bits = host::VgaFont8x16[ch * 16 + row];
    for (int x = 0; x < 8; x++) {
        if (Pixel(f, col * 9 + x, y) != ((bits >> (7 - x)) & 1 ? fg : bg)) return false;
    }
    return true;
}

TEST(Render, TheSplitShowsTheStartOfTextMemoryAsAPanelAtTheBottom) {
    FreshPc();
    Call(0x10, 0x0003);
    Call(0x10, 0x0100, 0, 0x2304);       // no cursor in the way
    for (int row = 0; row < 3; row++) FillRow(row, 'P', 0x1F);
    for (int row = 3; row < 28; row++) FillRow(row, 'F', 0x07);
    SetCrtc(0x0C, 0);
    SetCrtc(0x0D, 240);                  // the display starts three rows down
    Split(399 - 48);
    host::Frame f;
    Shown(f);
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 400);
    for (int y = 0; y < 352; y++) ASSERT_TRUE(ShowsGlyphRow(f, 5, y, 'F', y % 16, Grey, Black)) << y;
    for (int y = 352; y < 400; y++) ASSERT_TRUE(ShowsGlyphRow(f, 5, y, 'P', (y - 352) % 16, White, Blue)) << y;
    Split(400);                          // no panel
    Shown(f);
    EXPECT_TRUE(ShowsGlyphRow(f, 5, 399, 'F', 15, Grey, Black));
}

TEST(Render, PresetRowScanAndStartAddressScrollByScanLine) {
    FreshPc();
    Call(0x10, 0x0100, 0, 0x2304);
    for (int row = 0; row < 30; row++) FillRow(row, uint8_t('A' + row), 0x07);
    SetCrtc(0x0D, 80);                   // row 1 at the top...
    SetCrtc(0x08, 2);                    // ...from its scan line 2
    host::Frame f;
    Shown(f);
    EXPECT_TRUE(ShowsGlyphRow(f, 0, 0, 'B', 2, Grey, Black));
    EXPECT_TRUE(ShowsGlyphRow(f, 0, 13, 'B', 15, Grey, Black));
    EXPECT_TRUE(ShowsGlyphRow(f, 0, 14, 'C', 0, Grey, Black));
}

TEST(Render, TheCursorAndTheNinthDot) {
    FreshPc();
    FillRow(0, 0xC4, 0x07);              // a line graphic runs on into the 9th dot
    FillRow(1, 0x08, 0x07);
    Call(0x10, 0x0200, 0, 0, 0x0203);    // cursor at column 3 of row 2, shape 0D0Eh
    host::Frame f;
    Shown(f);
    int lineY = 0;
    while (!(host::VgaFont8x16[0xC4 * 16 + lineY] & 1)) lineY++;
    EXPECT_EQ(Pixel(f, 8, lineY), Grey);
    int hY = 0;
    while (!(host::VgaFont8x16[0x08 * 16 + hY] & 1)) hY++;
    EXPECT_EQ(Pixel(f, 7, 16 + hY), Grey);
    EXPECT_EQ(Pixel(f, 8, 16 + hY), Black);  // other codes leave it to the background
    for (int x = 0; x < 9; x++) {
        EXPECT_EQ(Pixel(f, 3 * 9 + x, 32 + 13), Grey);
        EXPECT_EQ(Pixel(f, 3 * 9 + x, 32 + 14), Grey);
        EXPECT_EQ(Pixel(f, 3 * 9 + x, 32 + 15), Black);
    }
    Call(0x10, 0x0100, 0, 0x2304);
    Shown(f);
    EXPECT_EQ(Pixel(f, 3 * 9, 32 + 13), Black);
}

TEST(Render, BlinkingCellsShowTheirTextOnTheDarkBackground) {
    FreshPc();
    Call(0x10, 0x0100, 0, 0x2304);
    FillRow(0, 0xDB, 0x9E);              // full block, yellow, blinking, on blue
    host::Frame f;
    Shown(f);
    EXPECT_EQ(Pixel(f, 0, 0), 0xFFFF55);
    FillRow(0, ' ', 0xCE);               // background bit 7 blinks, colour 4
    Shown(f);
    EXPECT_EQ(Pixel(f, 0, 0), 0xAA0000);
}

// The monochrome card's 9x14 cells, each attribute as an MDA shows it.
TEST(Render, TheMonoCardShowsModeSevenInItsOwnCells) {
    host::MachineOptions o;
    o.profile = host::Profile::Mono;
    FreshPc(o);
    Call(0x10, 0x0100, 0, 0x2000);  // no cursor
    const struct { uint8_t attr; uint32_t fg, bg; bool underline; } cases[] = {
        {0x07, Grey, Black, false}, {0x0F, White, Black, false}, {0x17, Grey, Black, false},
        {0x70, Black, Grey, false}, {0x01, Grey, Black, true},   {0x09, White, Black, true},
        {0x00, Black, Black, false}, {0x88, Black, Black, false}, {0x87, Grey, Black, false},
    };
    for (int row = 0; row < int(sizeof cases / sizeof cases[0]); row++) FillRow(row, 'M', cases[row].attr);
    host::Frame f;
    Shown(f);
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 350);
    for (int row = 0; row < int(sizeof cases / sizeof cases[0]); row++) {
        const auto& c = cases[row];
        for (int scan = 0; scan < 14; scan++) {
            uint8_t bits = c.underline && scan == 12 ? 0xFF : host::VgaFont8x14['M' * 14 + scan];
            for (int x = 0; x < 9; x++) {
                uint32_t want = x < 8 && (bits >> (7 - x)) & 1 ? c.fg : x == 8 && c.underline && scan == 12 ? c.fg : c.bg;
                ASSERT_EQ(Pixel(f, 9 + x, row * 14 + scan), want)
                    << "attribute " << std::hex << int(c.attr) << std::dec << ", scan line " << scan << ", dot " << x;
            }
        }
    }
    EXPECT_NE(std::count(host::VgaFont8x14 + 'M' * 14, host::VgaFont8x14 + 'M' * 14 + 14, 0), 14);
    Call(0x10, 0x0100, 0, 0x0B0C);  // the card's own cursor, on its last two lines
    Call(0x10, 0x0200, 0, 0, 0x0A05);
    Shown(f);
    EXPECT_EQ(Pixel(f, 5 * 9, 10 * 14 + 11), Grey);
    EXPECT_EQ(Pixel(f, 5 * 9 + 8, 10 * 14 + 12), Grey);
    EXPECT_EQ(Pixel(f, 5 * 9, 10 * 14 + 13), Black);
}

// A VGA's mode 07h: the same reading of the attribute, in its 9x16 cells.
TEST(Render, AVgaShowsModeSevenInItsOwnCells) {
    FreshPc();
    Call(0x10, 0x0007);
    Call(0x10, 0x0100, 0, 0x2000);
    FillRow(1, 'M', 0x70);
    FillRow(2, 'M', 0x01);
    host::Frame f;
    Shown(f);
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 400);
    for (int scan = 0; scan < 16; scan++) {
        ASSERT_TRUE(ShowsGlyphRow(f, 3, 16 + scan, 'M', scan, Black, Grey)) << scan;
        if (scan != 13) {
            ASSERT_TRUE(ShowsGlyphRow(f, 3, 32 + scan, 'M', scan, Grey, Black)) << scan;
        }
    }
    for (int x = 0; x < 9; x++) EXPECT_EQ(Pixel(f, 3 * 9 + x, 32 + 13), Grey);  // the underline
}

TEST(Render, Mode13hIsDoubledAndColoursAreWidened) {
    FreshPc();
    Call(0x10, 0x0013);
    host::FrameBufferMemory()[20 * 320 + 10] = 40;
    pc::Out(0x3C8, 41);
    pc::Out(0x3C9, 1);
    pc::Out(0x3C9, 32);
    pc::Out(0x3C9, 62);
    host::FrameBufferMemory()[199 * 320 + 319] = 41;
    host::Frame f;
    Shown(f);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 400);
    for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++) EXPECT_EQ(Pixel(f, 20 + dx, 40 + dy), 0xFF0000);
    EXPECT_EQ(Pixel(f, 22, 40), 0);
    EXPECT_EQ(Pixel(f, 639, 399), uint32_t((1 << 2) << 16 | ((32 << 2) | 2) << 8 | ((62 << 2) | 3)));
}

}  // namespace

namespace {
// One register the picture uses: how a program writes its new value, and whether
// a frame shows that value rather than the old one. The screen: blank even rows,
// grey full blocks in the odd ones but for the first cell of row 1, the cursor
// under column 6 of row 0.
enum Taken { AtRetrace, AtDisplayStart, WhenDrawn };
struct Latched {
    const char* name;
    Taken taken;
    void (*write)();
    bool (*showsNew)(const host::Frame&);
};

// A fresh PC's attribute flip-flop stands at the index (a read of 3DAh, which
// sets it so, would move the clock on to the next retrace event).
void SetPanning(uint8_t v) {
    pc::Out(0x3C0, 0x13 | 0x20);
    pc::Out(0x3C0, v);
}

const Latched Registers[] = {
    {"start address", AtRetrace, [] { SetCrtc(0x0D, 80); },  // row 1 at the top
     [](const host::Frame& f) { return Pixel(f, 100, 0) == Grey; }},
    {"preset row scan", AtDisplayStart, [] { SetCrtc(0x08, 2); },  // row 1 two lines higher
     [](const host::Frame& f) { return Pixel(f, 100, 14) == Grey; }},
    {"line compare", AtDisplayStart, [] { Split(399 - 32); },  // row 0 again below line 367
     [](const host::Frame& f) { return Pixel(f, 100, 368) == Black; }},
    {"pel panning", AtDisplayStart, [] { SetPanning(0); },  // one dot to the left
     [](const host::Frame& f) { return Pixel(f, 8, 16) == Grey; }},
    {"cursor location", AtDisplayStart, [] { SetCrtc(0x0F, 5); },
     [](const host::Frame& f) { return Pixel(f, 5 * 9, 13) == Grey; }},
    {"DAC", WhenDrawn, [] {
         pc::Out(0x3C8, 7);
         for (int i = 0; i < 3; i++) pc::Out(0x3C9, 63);
     },
     [](const host::Frame& f) { return Pixel(f, 100, 16) == White; }},
};
}  // namespace

// Each register written just before a retrace edge, in the blanking after it,
// and while the frame is drawn: the frame shows it from its latch on. So a
// scroll's row change (the start address before the retrace, the preset row
// scan after it) shows in one frame, both at once. The colours are those the
// frame ends with.
TEST(Render, EachRegisterIsTakenAtItsOwnPointOfTheFrame) {
    const int64_t line = int64_t(host::FrameStart(11) - host::FrameStart(10)) / 449;
    const struct { const char* when; int64_t offset; } moments[] = {
        {"before the retrace", -50},
        {"in the blanking after it", 20 * line},   // the display begins 37 lines after it
        {"while the frame is drawn", 200 * line},
    };
    const uint64_t edge = 10;
    for (const Latched& r : Registers) {
        for (const auto& m : moments) {
            FreshPc();
            for (int row = 0; row < 30; row++) FillRow(row, row & 1 ? 0xDB : ' ', 0x07);
            host::TextMemory()[80 * 2] = ' ';
            Call(0x10, 0x0200, 0, 0, 0x0006);
            host::AdvanceFrames(3);
            host::Frame f;
            host::RenderFrame(f);
            ASSERT_FALSE(r.showsNew(f)) << r.name << ": the old value is not told from the new";
            host::AtTime(uint64_t(int64_t(host::FrameStart(edge)) + m.offset), r.write);
            // On the screen at edge 11: the frame whose display began after edge 10.
            host::AdvanceFrames(edge + 1 - host::RetraceCount());
            host::RenderFrame(f);
            bool taken = m.offset < 0 || r.taken == WhenDrawn || (r.taken == AtDisplayStart && m.offset < 37 * line);
            EXPECT_EQ(r.showsNew(f), taken) << r.name << " written " << m.when;
            host::AdvanceFrames(1);
            host::RenderFrame(f);
            EXPECT_TRUE(r.showsNew(f)) << r.name << " written " << m.when << ", a frame later";
        }
    }
}
