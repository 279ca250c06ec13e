// The VGA's registers and the BIOS video services on the emulated PC.
#include <gtest/gtest.h>
#include "platform/host/hardware/rom_fonts.h"
#include "tests/common/fresh_pc.h"

namespace {

void Rgb(uint8_t i, uint8_t r, uint8_t g, uint8_t b) {
    pc::Out(0x3C8, i);
    pc::Out(0x3C9, r);
    pc::Out(0x3C9, g);
    pc::Out(0x3C9, b);
}

TEST(Dac, WritesGoInThreesAndTheIndexMovesOn) {
    FreshPc();
    pc::Out(0x3C8, 100);
    const uint8_t values[] = {1, 2, 3, 4, 5, 6, 0x3F};
    for (uint8_t v : values) pc::Out(0x3C9, v);
    const host::VgaState& v = host::Vga();
    EXPECT_EQ(v.dac[100][0], 1);
    EXPECT_EQ(v.dac[101][2], 6);
    EXPECT_EQ(v.dacWriteIndex, 102);
    EXPECT_EQ(v.dacCycle, 1);        // the seventh byte waits for its green and blue
    EXPECT_EQ(v.dac[102][0], 0);     // nothing written yet
    EXPECT_EQ(pc::In(0x3C8), 102);
    pc::Out(0x3C8, 20);              // a new index starts a new cycle
    EXPECT_EQ(v.dacCycle, 0);
    Rgb(20, 0x7F, 0x40, 0xC1);       // six bits a component
    EXPECT_EQ(v.dac[20][0], 0x3F);
    EXPECT_EQ(v.dac[20][1], 0x00);
    EXPECT_EQ(v.dac[20][2], 0x01);
}

TEST(Dac, ReadsGoInThreesFromTheReadIndex) {
    FreshPc();
    Rgb(255, 1, 2, 3);
    Rgb(0, 4, 5, 6);
    pc::Out(0x3C7, 255);
    EXPECT_EQ(pc::In(0x3C7), 0x03);  // read mode
    EXPECT_EQ(pc::In(0x3C9), 1);
    EXPECT_EQ(pc::In(0x3C9), 2);
    EXPECT_EQ(pc::In(0x3C9), 3);
    EXPECT_EQ(pc::In(0x3C9), 4);     // on to entry 0, wrapping
    EXPECT_EQ(host::Vga().dacReadIndex, 0);
    pc::Out(0x3C7, 0);
    EXPECT_EQ(pc::In(0x3C9), 4);
    pc::Out(0x3C8, 5);
    EXPECT_EQ(pc::In(0x3C7), 0x00);  // write mode
}

TEST(Crtc, ReadModifyWriteKeepsTheOtherBits) {
    FreshPc();
    EXPECT_EQ(Crtc(0x07), 0x1F);
    EXPECT_EQ(Crtc(0x09), 0x4F);
    pc::Out(0x3D4, 0x09);
    uint8_t v = pc::In(0x3D5);
    pc::Out(0x3D5, uint8_t(v & ~0x40));
    EXPECT_EQ(Crtc(0x09), 0x0F);
    // 07h is under the protect bit of 11h, all but its line-compare bit 4.
    pc::Out(0x3D4, 0x07);
    pc::Out(0x3D5, 0x00);
    EXPECT_EQ(Crtc(0x07), 0x0F);
    pc::Out(0x3D4, 0x18);
    pc::Out(0x3D5, 0x7F);
    EXPECT_EQ(host::SplitLine(), 0x07F);
    pc::Out(0x3D4, 0x0C);
    pc::Out(0x3D5, 0x00);
    pc::Out(0x3D4, 0x0D);
    pc::Out(0x3D5, 0x50);
    EXPECT_EQ(host::StartAddress(), 80);
}

TEST(VideoMode, SetsTheBiosValuesOfTheMode) {
    FreshPc();
    const uint8_t mode03[][2] = {{0x07, 0x1F}, {0x08, 0x00}, {0x09, 0x4F}, {0x0A, 0x0D}, {0x0B, 0x0E},
                                 {0x0C, 0x00}, {0x0D, 0x00}, {0x0E, 0x00}, {0x0F, 0x00}, {0x18, 0xFF}};
    pc::Out(0x3D4, 0x08);
    pc::Out(0x3D5, 0x05);
    host::TextMemory()[100] = 'x';
    Rgb(7, 0, 0, 0);
    Call(0x10, 0x0003);
    for (auto& r : mode03) EXPECT_EQ(Crtc(r[0]), r[1]) << "register " << int(r[0]);
    EXPECT_EQ(host::TextMemory()[100], ' ');
    EXPECT_EQ(host::TextMemory()[101], 0x07);
    EXPECT_EQ(host::SplitLine(), 0x3FF);
    // Text colours c show DAC entries 0..5, 20, 7, 56..63: the EGA colours.
    const struct { uint8_t entry, r, g, b; } ega[] = {
        {0, 0, 0, 0}, {1, 0, 0, 42}, {7, 42, 42, 42}, {20, 42, 21, 0}, {56, 21, 21, 21}, {63, 63, 63, 63}};
    for (auto& e : ega) {
        const uint8_t* d = host::Vga().dac[e.entry];
        EXPECT_EQ(d[0] << 16 | d[1] << 8 | d[2], e.r << 16 | e.g << 8 | e.b) << "entry " << int(e.entry);
    }
    EXPECT_EQ(Call(0x10, 0x0F00).ax & 0xFF, 0x03);
    EXPECT_EQ(Call(0x10, 0x0300).cx, 0x0607);

    host::FrameBufferMemory()[5] = 9;
    Call(0x10, 0x0013);
    EXPECT_EQ(host::Vga().mode, 0x13);
    EXPECT_EQ(host::FrameBufferMemory()[5], 0);
    EXPECT_EQ(Call(0x10, 0x0F00).ax & 0xFF, 0x13);
    const struct { uint8_t entry, r, g, b; } vga256[] = {
        {6, 42, 21, 0}, {15, 63, 63, 63}, {16, 0, 0, 0}, {31, 63, 63, 63}, {32, 0, 0, 63},
        {40, 63, 0, 0}, {44, 63, 63, 0}, {48, 0, 63, 0}, {104, 0, 0, 28}, {248, 0, 0, 0}};
    for (auto& e : vga256) {
        const uint8_t* d = host::Vga().dac[e.entry];
        EXPECT_EQ(d[0] << 16 | d[1] << 8 | d[2], e.r << 16 | e.g << 8 | e.b) << "entry " << int(e.entry);
    }
}

TEST(Cursor, ShapesForTheCgaCellAreMovedToTheSixteenLineCell) {
    FreshPc();
    const struct { uint16_t cx; uint8_t start, end; } cases[] = {
        {0x0304, 0x0D, 0x0E},  // ShowCursor: the underline
        {0x0607, 0x0D, 0x0E},
        {0x0007, 0x00, 0x0F},  // a full block
        {0x0407, 0x08, 0x0F},  // the lower half
        {0x0D0E, 0x0D, 0x0E},  // already for 16 lines
        {0x2304, 0x23, 0x04},  // HideCursor: bit 5 switches it off
    };
    for (auto& c : cases) {
        Call(0x10, 0x0100, 0, c.cx);
        EXPECT_EQ(Crtc(0x0A), c.start) << std::hex << c.cx;
        EXPECT_EQ(Crtc(0x0B), c.end) << std::hex << c.cx;
        EXPECT_EQ(host::Vga().cursorShape, c.cx);
    }
}

TEST(Cursor, PositionGoesToTheCrtcLocation) {
    FreshPc();
    Call(0x10, 0x0200, 0, 0, 0x0305);  // row 3, column 5
    EXPECT_EQ(Crtc(0x0E) << 8 | Crtc(0x0F), 3 * 80 + 5);
    EXPECT_EQ(Call(0x10, 0x0300).dx, 0x0305);
}

TEST(Bios, DisplayCombinationDependsOnTheCard) {
    FreshPc();
    pc::Regs r = Call(0x10, 0x1A00);
    EXPECT_EQ(r.ax & 0xFF, 0x1A);
    EXPECT_EQ(r.bx & 0xFF, 0x08);
    host::MachineOptions o;
    o.profile = host::Profile::NoVga;
    FreshPc(o);
    r = Call(0x10, 0x1A00, 0x1234);
    EXPECT_EQ(r.ax, 0x1A00);  // a CGA BIOS leaves everything as it was
    EXPECT_EQ(r.bx, 0x1234);
    o.profile = host::Profile::Mono;
    FreshPc(o);
    r = Call(0x10, 0x1A00, 0x1234);
    EXPECT_EQ(r.ax & 0xFF, 0x1A);
    EXPECT_EQ(r.bx, 0x0001);  // MDA with a monochrome display, no second one
}

// The monochrome card: mode 07h from the start and after any mode set, its text
// memory at B000h, its CRTC at 3B4h, its own cursor lines taken as given.
TEST(VideoMode, TheMonoCardHasModeSevenOnly) {
    host::MachineOptions o;
    o.profile = host::Profile::Mono;
    FreshPc(o);
    EXPECT_EQ(pc::PeekW(pc::Far(0x40, 0x10)) & 0x30, 0x30);  // equipment: 80x25 monochrome
    EXPECT_EQ(host::TextMemory(), host::Memory() + 0xB0000);
    EXPECT_EQ(pc::PeekB(pc::Far(0xB000, 0)), 'C');  // the DOS session is on its screen
    for (uint16_t mode : {0x0003, 0x0013, 0x0007}) {
        pc::PokeW(pc::Far(0xB000, 100), 0x7041);
        pc::PokeW(pc::Far(0xB800, 100), 0x7041);
        Call(0x10, mode);
        EXPECT_EQ(Call(0x10, 0x0F00).ax, 0x5007) << "after mode " << mode;
        EXPECT_EQ(pc::PeekW(pc::Far(0xB000, 100)), 0x0720) << "after mode " << mode;
        EXPECT_EQ(pc::PeekW(pc::Far(0xB800, 100)), 0x7041) << "after mode " << mode;
        EXPECT_EQ(pc::PeekW(pc::Far(0x40, 0x63)), 0x3B4);
        EXPECT_EQ(Call(0x10, 0x0300).cx, 0x0B0C);
    }
    Call(0x10, 0x0100, 0, 0x0304);
    EXPECT_EQ(Crtc(0x0A), 0x03);
    EXPECT_EQ(Crtc(0x0B), 0x04);
    Call(0x10, 0x0200, 0, 0, 0x0102);
    Call(0x10, 0x0E41);  // teletype output lands at B000h too
    EXPECT_EQ(pc::PeekB(pc::Far(0xB000, (80 + 2) * 2)), 'A');
}

TEST(Bios, RomFontPointerGivesTheEightByEightFont) {
    FreshPc();
    pc::Regs r = Call(0x10, 0x1130, 0x0300);
    EXPECT_EQ(r.es, 0xF000);
    EXPECT_EQ(r.bp, 0xFA6E);
    const uint8_t letterA[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    for (int i = 0; i < 8; i++) EXPECT_EQ(pc::PeekB(pc::Far(r.es, uint16_t(r.bp + 'A' * 8 + i))), letterA[i]);
    const uint8_t face[8] = {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E};
    for (int i = 0; i < 8; i++) EXPECT_EQ(pc::PeekB(pc::Far(r.es, uint16_t(r.bp + 8 + i))), face[i]);
}

TEST(Fonts, TheTextFontIsTheVgaCodePage437One) {
    const uint8_t letterA[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
    const uint8_t block[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(host::VgaFont8x16['A' * 16 + i], letterA[i]) << i;
        EXPECT_EQ(host::VgaFont8x16[0xDB * 16 + i], block[i]) << i;
        EXPECT_EQ(host::VgaFont8x16[0x20 * 16 + i], 0) << i;
    }
    int lines = 0;  // the single horizontal line C4h
    for (int i = 0; i < 16; i++) lines += host::VgaFont8x16[0xC4 * 16 + i] == 0xFF ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST(Bios, PresenceAnswersFollowTheProfile) {
    const struct { host::Profile p; uint8_t desqview, windows; pc::ProcessorClass cpu; } cases[] = {
        {host::Profile::Vga386, 0xFF, 0x00, pc::Cpu386},
        {host::Profile::DesqView, 0x00, 0x00, pc::Cpu386},
        {host::Profile::Windows, 0xFF, 0x03, pc::Cpu386},
        {host::Profile::Cpu286, 0xFF, 0x00, pc::Cpu286},
    };
    for (auto& c : cases) {
        host::MachineOptions o;
        o.profile = c.p;
        FreshPc(o);
        EXPECT_EQ(Call(0x21, 0x2B01, 0, 0x4445, 0x5351).ax & 0xFF, c.desqview);
        EXPECT_EQ(Call(0x2F, 0x1600).ax & 0xFF, c.windows);
        EXPECT_EQ(pc::Processor(), c.cpu);
    }
}

TEST(Profile, NamesOfTheCommandLine) {
    host::Profile p;
    EXPECT_TRUE(host::ParseProfile("286", p));
    EXPECT_EQ(p, host::Profile::Cpu286);
    EXPECT_TRUE(host::ParseProfile("novga", p));
    EXPECT_EQ(p, host::Profile::NoVga);
    EXPECT_TRUE(host::ParseProfile("mono", p));
    EXPECT_EQ(p, host::Profile::Mono);
    EXPECT_FALSE(host::ParseProfile("cga", p));
}

}  // namespace
