// The display toolkit on the emulated PC: register writes, DAC fades, the melt,
// the retrace wait and the start-up check's VGA test.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "display/toolkit.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace {

void FreshPc(host::Profile profile = host::Profile::Vga386) {
    host::MachineOptions o;
    o.profile = profile;
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
}

// The CRTC writes in a trace, as (index, value) pairs.
std::vector<std::pair<uint8_t, uint8_t>> CrtcWrites() {
    // A CRTC write takes two steps, the register number to 3D4h and the value to 3D5h, so the last
    // number is kept and paired with each value: 18h then 90h gives (0x18, 0x90).
    std::vector<std::pair<uint8_t, uint8_t>> out;
    int index = -1;
    for (auto& a : host::PortTrace()) {
        if (!a.write) continue;
        if (a.port == 0x3D4) index = a.value;
        else if (a.port == 0x3D5) out.push_back({uint8_t(index), a.value});
    }
    return out;
}

void SetDac(uint8_t i, uint8_t r, uint8_t g, uint8_t b) {
    host::Vga().dac[i][0] = r;
    host::Vga().dac[i][1] = g;
    host::Vga().dac[i][2] = b;
}

// The line compare has ten bits: the low eight in register 18h, bit 8 in bit 4 of 07h and bit 9 in
// bit 6 of 09h. 400 is 0x190, so 18h gets 0x90 and bit 8 is set; 0x2FF has bit 9 set and bit 8
// clear.
TEST(SplitScanLine, ProgramsLineCompareAndItsOverflowBits) {
    struct Case { uint16_t value; uint8_t reg18; bool bit8; bool bit9; };
    const Case cases[] = {{400, 0x90, true, false}, {383, 0x7F, true, false},
                          {351, 0x5F, true, false}, {0x2FF, 0xFF, false, true}};
    for (auto c : cases) {
        FreshPc();
        // Bits the write must leave alone: set every other bit of 07h and 09h.
        host::Vga().crtc[0x07] = uint8_t(~0x10);
        host::Vga().crtc[0x09] = uint8_t(~0x40);
        host::TracePorts(true);
        SplitScanLine = c.value;
        ApplySplitScanLine();
        host::TracePorts(false);
        auto w = CrtcWrites();
        ASSERT_EQ(w.size(), 3u);
        EXPECT_EQ(w[0], std::make_pair(uint8_t(0x18), c.reg18)) << c.value;
        EXPECT_EQ(host::Vga().crtc[0x07], uint8_t(~0x10 | (c.bit8 ? 0x10 : 0))) << c.value;
        EXPECT_EQ(host::Vga().crtc[0x09], uint8_t(~0x40 | (c.bit9 ? 0x40 : 0))) << c.value;
        EXPECT_EQ(host::SplitLine(), c.value & 0x3FF);
    }
}

// Both ends of the slide count: 399 to 383 is 17 positions and takes 17 retraces at one a retrace;
// 399 to 351 is 49 positions, which takes 25 at two a retrace.
TEST(SplitScanLine, SlidesOneLineAStepWithItsRetraces) {
    struct Case { uint16_t from, to; uint8_t perRetrace; uint64_t retraces; };
    const Case cases[] = {{399, 383, 1, 17}, {384, 400, 1, 17}, {399, 351, 2, 25}, {351, 399, 2, 25}};
    for (auto c : cases) {
        FreshPc();
        std::vector<uint16_t> seen;  // the line compare as each retrace begins
        // The first sample can date from before the slide's first write, so the distance check
        // below starts with the second and third.
        host::OnRetrace([&] { seen.push_back(host::SplitLine()); });
        uint64_t before = host::RetraceCount();
        SlideSplitScanLine(c.from, c.to, c.perRetrace);
        // The callback holds a reference to seen, which is gone after this pass of the loop, so it
        // is taken out first.
        host::OnRetrace(nullptr);
        EXPECT_EQ(host::RetraceCount() - before, c.retraces) << c.from << ".." << c.to;
        EXPECT_EQ(SplitScanLine, c.to);
        EXPECT_EQ(host::SplitLine(), c.to);
        // Between two retraces the panel moved by the steps of one frame.
        for (size_t i = 2; i < seen.size(); i++)
            EXPECT_EQ(std::abs(int(seen[i]) - int(seen[i - 1])), c.perRetrace) << c.from << ".." << c.to << " at " << i;
    }
}

// 80 is 0x0050, one row of 80 cells: 0Ch must get the high byte 00h before 0Dh gets 50h. The row
// scan then goes to register 08h.
TEST(StartAddress, HighByteFirst) {
    FreshPc();
    host::TracePorts(true);
    SetStartAddress(80);
    SetPresetRowScan(2);
    host::TracePorts(false);
    auto w = CrtcWrites();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], std::make_pair(uint8_t(0x0C), uint8_t(0x00)));
    EXPECT_EQ(w[1], std::make_pair(uint8_t(0x0D), uint8_t(0x50)));
    EXPECT_EQ(w[2], std::make_pair(uint8_t(0x08), uint8_t(0x02)));
    EXPECT_EQ(host::StartAddress(), 80);
}

// No component exceeds 63, so 64 steps of one are enough for the brightest. Entry 200 starts at 5,
// 0 and 63, which shows that a component that reaches 0 early stays there instead of wrapping
// round.
TEST(Fades, FadeToBlackKeepsEntryZeroAndTakes64Retraces) {
    FreshPc();
    SetDac(0, 10, 20, 30);
    SetDac(1, 63, 63, 63);
    SetDac(200, 5, 0, 63);
    uint64_t before = host::RetraceCount();
    FadeToBlack();
    EXPECT_EQ(host::RetraceCount() - before, 64u);
    EXPECT_EQ(host::Vga().dac[0][0], 10);
    EXPECT_EQ(host::Vga().dac[0][1], 20);
    EXPECT_EQ(host::Vga().dac[0][2], 30);
    for (int i = 1; i < 256; i++)
        for (int c = 0; c < 3; c++) ASSERT_EQ(host::Vga().dac[i][c], 0) << i;
}

TEST(Fades, PairsEndAtTheSavedPalette) {
    FreshPc();
    for (int i = 0; i < 256; i++) SetDac(uint8_t(i), uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t(63 - i % 64));
    SavePalette();
    uint8_t saved[768];
    // The copy is the reference, so the comparisons also fail if a fade changes SavedPalette
    // itself.
    std::memcpy(saved, SavedPalette, 768);

    // Unlike FadeToBlack, the blackout and the fade to white must cover entry 0 too, hence the
    // loops from 0.
    BlackoutPalette();
    for (int i = 0; i < 256; i++) ASSERT_EQ(host::Vga().dac[i][0] | host::Vga().dac[i][1] | host::Vga().dac[i][2], 0);
    FadeInToSaved();
    EXPECT_EQ(std::memcmp(host::Vga().dac, saved, 768), 0);

    FadeToWhite();
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) ASSERT_EQ(host::Vga().dac[i][c], 63);
    FadeDownToSaved();
    EXPECT_EQ(std::memcmp(host::Vga().dac, saved, 768), 0);
}

TEST(Fades, TowardsSavedNeverCrossesIt) {
    FreshPc();
    for (int i = 0; i < 256; i++) SetDac(uint8_t(i), 30, 30, 30);
    SavePalette();
    for (int i = 0; i < 256; i++) SetDac(uint8_t(i), 40, 20, 30);  // red brighter, green darker
    FadeInToSaved();  // only green rises; red stays above
    EXPECT_EQ(host::Vga().dac[7][0], 40);
    EXPECT_EQ(host::Vga().dac[7][1], 30);
    // The first fade raised green to 30, so the start colours are set again before the opposite
    // one.
    for (int i = 0; i < 256; i++) SetDac(uint8_t(i), 40, 20, 30);
    FadeDownToSaved();  // only red falls; green stays below
    EXPECT_EQ(host::Vga().dac[7][0], 30);
    EXPECT_EQ(host::Vga().dac[7][1], 20);
}

// Passes of the melt = retraces it waits for.
uint64_t MeltPasses() {
    uint64_t before = host::RetraceCount();
    MeltClear();
    return host::RetraceCount() - before;
}

// The low byte is the character and the high byte the attribute, over 4000 cells or 50 rows of 80.
// 0x0720, a grey blank, is what the melt ends at.
void FillText(uint16_t cell) {
    for (int i = 0; i < 4000; i++) {
        host::TextMemory()[i * 2] = uint8_t(cell);
        host::TextMemory()[i * 2 + 1] = uint8_t(cell >> 8);
    }
}

// In a pass the character moves one towards 0x20 and the attribute one towards 0x07, so the larger
// distance counts, not the sum: 0x41 with 0x00 is 33 and 7 away and takes 33. A screen already
// blank still takes one pass.
TEST(MeltClear, PassCountIsTheLargestDistance) {
    struct Case { uint8_t ch, attr; uint64_t passes; };
    const Case cases[] = {{0x20, 0x07, 1}, {0xFF, 0x07, 223}, {0x01, 0x07, 31}, {0x20, 0x4F, 72}, {0x41, 0x00, 33}};
    for (auto c : cases) {
        FreshPc();
        FillText(0x0720);
        host::TextMemory()[1234 * 2] = c.ch;
        host::TextMemory()[1234 * 2 + 1] = c.attr;
        EXPECT_EQ(MeltPasses(), c.passes) << int(c.ch) << "/" << int(c.attr);
        for (int i = 0; i < 4000; i++) {
            ASSERT_EQ(host::TextMemory()[i * 2], 0x20);
            ASSERT_EQ(host::TextMemory()[i * 2 + 1], 0x07);
        }
    }
}

TEST(MeltClear, ReachesTheRowsBehindThePage) {
    FreshPc();
    FillText(0x0720);
    host::TextMemory()[7998] = 0x30;  // last cell of the 50 rows
    EXPECT_EQ(MeltPasses(), 16u);
    EXPECT_EQ(host::TextMemory()[7998], 0x20);
}

TEST(WaitRetrace, ReturnsAtTheLeadingEdge) {
    FreshPc();
    WaitRetrace();
    // A wait that only tested for being inside a retrace would return below with this same count.
    uint64_t edge = host::RetraceCount();
    // Called again at once, at the very start of that retrace: it waits for the next.
    WaitRetrace();
    EXPECT_EQ(host::RetraceCount(), edge + 1);
}

TEST(HasVga, DisplayCombinationCodes) {
    struct Case { uint8_t bl; bool vga; };
    // Of the codes listed, those from 07h up count as a VGA, while 00h and 02h do not.
    const Case cases[] = {{0x00, false}, {0x02, false}, {0x07, true}, {0x08, true}, {0x0B, true}, {0xFF, true}};
    for (auto c : cases) {
        FreshPc();
        host::SetDisplayCombinationCode(c.bl);
        EXPECT_EQ(HasVga(), c.vga) << int(c.bl);
    }
    FreshPc(host::Profile::NoVga);
    EXPECT_FALSE(HasVga());
}

}  // namespace
