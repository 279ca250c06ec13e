// The console on the emulated PC: writes at the cursor, wrapping and scrolling,
// colours, extended keys and Ctrl-Break, the monochrome card's text memory.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/console.h"
#include "frontends/common/key_names.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace {

void FreshPc() {
    host::MachineOptions o;
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
    for (int i = 0; i < 4000; i++) {
        host::TextMemory()[i * 2] = ' ';
        host::TextMemory()[i * 2 + 1] = 0x1E;  // yellow on blue under the cursor
    }
    con::Init();
}

uint16_t CellAt(int col, int row) {  // 1-based
    int i = ((row - 1) * 80 + (col - 1)) * 2;
    return uint16_t(host::TextMemory()[i] | (host::TextMemory()[i + 1] << 8));
}

TEST(Console, TakesTheAttributeUnderTheCursorAndSetsColoursAsTheClassicConsole) {
    FreshPc();
    EXPECT_EQ(con::TextAttr(), 0x1E);
    con::TextColor(7);  // keeps the background, drops blink
    EXPECT_EQ(con::TextAttr(), 0x17);
    con::TextColor(0x8F);
    EXPECT_EQ(con::TextAttr(), 0x9F);
    con::TextBackground(0);
    EXPECT_EQ(con::TextAttr(), 0x8F);
}

TEST(Console, WritesMoveTheCursorAndWrapAtTheRightEdge) {
    FreshPc();
    con::SetTextAttr(0x07);
    con::GotoXY(79, 3);
    con::Write("ab\tc");
    EXPECT_EQ(CellAt(79, 3), 0x0761);
    EXPECT_EQ(CellAt(80, 3), 0x0762);
    EXPECT_EQ(CellAt(1, 4), 0x0709);  // control codes are written as glyphs
    EXPECT_EQ(CellAt(2, 4), 0x0763);
    EXPECT_EQ(con::WhereX(), 3);
    EXPECT_EQ(con::WhereY(), 4);
}

TEST(Console, LineEndScrollsAtTheBottomRow) {
    FreshPc();
    con::SetTextAttr(0x07);
    con::GotoXY(1, 1);
    con::Write("top");
    con::GotoXY(5, 25);
    con::Write("last");
    con::WriteLn();
    EXPECT_EQ(con::WhereX(), 1);
    EXPECT_EQ(con::WhereY(), 25);
    EXPECT_EQ(CellAt(5, 24), 0x076C);          // "last" moved up a row
    EXPECT_EQ(CellAt(1, 25), 0x0720);          // new row in the text attribute
    EXPECT_NE(CellAt(1, 1) & 0xFF, uint16_t('t'));  // "top" scrolled away
}

// On a monochrome card the console keeps mode 07h (no mode set, the DOS screen
// stays) and writes at B000h, where that card shows its text; B800h is not its.
TEST(Console, WritesWhereTheMonoCardShowsItsText) {
    host::MachineOptions o;
    o.profile = host::Profile::Mono;
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
    std::vector<uint8_t> colour(host::Memory() + 0xB8000, host::Memory() + 0xB8000 + 4000);
    const uint8_t* mono = host::Memory() + 0xB0000;
    ASSERT_EQ(mono[0], 'C');
    con::Init();
    EXPECT_EQ(host::Vga().mode, 0x07);
    EXPECT_EQ(mono[0], 'C');  // no mode set cleared the DOS screen
    uint8_t row = con::WhereY();
    con::TextColor(7);
    con::Write("mono");
    con::WriteLn();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mono) + (row - 1) * 160, 8), "m\x07o\x07n\x07o\x07");
    EXPECT_EQ(con::WhereY(), row + 1);
    // The report's plain text mode is the card's one mode, written at B000h as well.
    con::TextMode80x25();
    con::GotoXY(1, 25);
    con::Write("x");
    con::WriteLn();
    EXPECT_EQ(mono[24 * 160], ' ');
    EXPECT_EQ(mono[23 * 160], 'x');
    EXPECT_TRUE(std::equal(colour.begin(), colour.end(), host::Memory() + 0xB8000));
}

// A VGA with a monochrome display starts in mode 07h too, and the programs set
// their own modes through the BIOS: each write goes where the mode in use shows.
TEST(Console, WritesFollowTheModeThatTheProgramSets) {
    FreshPc();
    pc::Regs r = {};
    r.ax = 0x0007;
    pc::Interrupt(0x10, r);
    con::Init();
    EXPECT_EQ(host::Vga().mode, 0x07);
    const uint8_t* mono = host::Memory() + 0xB0000;
    const uint8_t* colour = host::Memory() + 0xB8000;
    con::GotoXY(1, 1);
    con::Write("m");
    EXPECT_EQ(mono[0], 'm');
    EXPECT_NE(colour[0], 'm');
    r = {};
    r.ax = 0x0003;  // as the toolkit's SetVideoMode does
    pc::Interrupt(0x10, r);
    con::GotoXY(1, 1);
    con::Write("c");
    EXPECT_EQ(colour[0], 'c');
    EXPECT_EQ(mono[0], 'm');
}

TEST(Console, ExtendedKeysReadAsZeroThenScanCode) {
    FreshPc();
    frontend::KeyDown("Up");
    frontend::KeyUp("Up");
    frontend::KeyDown("a");
    frontend::KeyUp("a");
    ASSERT_TRUE(con::KeyPressed());
    EXPECT_EQ(con::ReadKey(), 0);
    EXPECT_TRUE(con::KeyPressed());
    EXPECT_EQ(con::ReadKey(), 72);
    EXPECT_EQ(con::ReadKey(), 'a');
    EXPECT_FALSE(con::KeyPressed());
}

TEST(Console, CtrlBreakEndsTheProgramAtTheNextKeyReadWhenOn) {
    FreshPc();
    con::SetTextAttr(0x07);
    con::GotoXY(1, 10);
    frontend::KeyDown("x");
    frontend::KeyUp("x");
    frontend::KeyDown("CtrlBreak");
    frontend::KeyUp("CtrlBreak");
    int code = -1;
    try {
        con::ReadKey();
    } catch (host::ProgramExit& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 255);
    EXPECT_EQ(CellAt(1, 10), 0x075E);  // "^C"
    EXPECT_EQ(CellAt(2, 10), 0x0743);
    EXPECT_EQ(con::WhereY(), 11);
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);
}

TEST(Console, CtrlBreakIsIgnoredWhenOff) {
    FreshPc();
    con::SetCheckBreak(false);
    frontend::KeyDown("CtrlBreak");
    frontend::KeyUp("CtrlBreak");
    frontend::KeyDown("x");
    frontend::KeyUp("x");
    EXPECT_EQ(con::ReadKey(), 0);  // the BIOS's 0000h word
    EXPECT_EQ(con::ReadKey(), 0);
    EXPECT_EQ(con::ReadKey(), 'x');
    con::SetCheckBreak(true);
}

}  // namespace

namespace {

TEST(ConsoleFiles, ANameThatDosTakesForADeviceIsNoFile) {
    host::MachineOptions o;
    o.dosDir = std::string(BUILD_DIR) + "/test-out/console-files";
    ASSERT_EQ(std::system(("rm -rf '" + o.dosDir + "' && mkdir -p '" + o.dosDir + "'").c_str()), 0);
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
    struct Case { const char* name; uint16_t error; };
    const Case cases[] = {{"NUL.FRM", 5}, {"CON", 5}, {"AUX.REQ", 5}, {"PLAIN.FRM", 0}};
    for (auto c : cases) {
        con::TextFile f;
        EXPECT_EQ(con::FileCreate(f, c.name), c.error) << c.name;
        EXPECT_EQ(f.open, c.error == 0) << c.name;
        if (f.open) {
            con::FileWrite(f, "text");
            con::FileWriteLn(f);
            con::FileClose(f);
        }
    }
    std::ifstream in(o.dosDir + "/PLAIN.FRM", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "text\r\n");
}

}  // namespace
