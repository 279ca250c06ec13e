// The info pager on the emulated PC: positions after every kind of move, retrace
// counts, guards, keys read raw from port 60h, and the clean hand-back.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "apply/info_pager.h"
#include "assets/layout.h"
#include "apply/info_pager_state.h"
#include "display/toolkit.h"
#include "frontends/common/key_names.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace {

std::vector<uint8_t> ApplyData() {
    std::ifstream in(std::string(DATA_DIR) + "/apply.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void FreshPc() {
    static std::vector<uint8_t> data = ApplyData();
    host::MachineOptions o;
    host::Reset(o, data.data(), uint32_t(data.size()));
}

// The pager at rest right after opening: row 1, scan line 2.
void AtOpeningPosition(uint16_t topLine = 1) {
    TopLine = topLine;
    ScrollPosition.StartRow = topLine;
    ScrollPosition.NextScan = 1;
    SetStartAddress(uint16_t(topLine * 80));
    SetPresetRowScan(2);
}

uint8_t PresetRowScan() { return host::Vga().crtc[0x08]; }

// The last top line shows the info page's last 25 rows.
const uint16_t Last = layout::apply::InfoPageRows - 24;

struct Move {
    const char* name;
    void (*action)();
    uint16_t from;
    uint16_t to;
    uint64_t retraces;
};

TEST(InfoPager, MovesRestOnScanLineZeroDownAndTwoUp) {
    const Move moves[] = {
        {"LineDown", LineDown, 1, 2, 8},    {"LineDown", LineDown, 20, 21, 8},
        {"LineUp", LineUp, 20, 19, 8},      {"PageDown", PageDown, 1, 25, 24},
        {"PageDown", PageDown, 7, 31, 24},  {"PageDown", PageDown, 8, Last, Last - 8},
        {"PageDown", PageDown, 9, Last, Last - 9},  {"PageDown", PageDown, 25, Last, uint64_t(Last - 25)},
        {"PageUp", PageUp, Last, uint16_t(Last - 24), 24}, {"PageUp", PageUp, 10, 1, 9},
        {"PageUp", PageUp, 26, 2, 24},      {"GoEnd", GoEnd, 1, Last, Last - 1},
        {"GoHome", GoHome, Last, 1, Last - 1},
    };
    for (const Move& m : moves) {
        FreshPc();
        AtOpeningPosition(m.from);
        uint64_t before = host::RetraceCount();
        m.action();
        bool down = m.to > m.from;
        EXPECT_EQ(TopLine, m.to) << m.name << " from " << m.from;
        EXPECT_EQ(host::RetraceCount() - before, m.retraces) << m.name << " from " << m.from;
        EXPECT_EQ(host::StartAddress(), m.to * 80) << m.name << " from " << m.from;
        EXPECT_EQ(PresetRowScan(), down ? 0 : 2) << m.name << " from " << m.from;
        EXPECT_EQ(ScrollPosition.NextScan, 1) << m.name << " from " << m.from;
    }
}

TEST(InfoPager, GuardsMoveNothing) {
    const Move guarded[] = {{"LineUp", LineUp, 1, 1, 0}, {"PageUp", PageUp, 1, 1, 0}, {"GoHome", GoHome, 1, 1, 0},
                            {"LineDown", LineDown, Last, Last, 0}, {"PageDown", PageDown, Last, Last, 0},
                            {"GoEnd", GoEnd, Last, Last, 0}};
    for (const Move& m : guarded) {
        FreshPc();
        AtOpeningPosition(m.from);
        host::TracePorts(true);
        m.action();
        host::TracePorts(false);
        EXPECT_EQ(TopLine, m.from) << m.name;
        EXPECT_TRUE(host::PortTrace().empty()) << m.name;
    }
}

TEST(InfoPager, DownFromTheOpeningMovesFourteenScanLinesThenSixteen) {
    FreshPc();
    AtOpeningPosition();
    // Scan lines scrolled = row * 16 + preset row scan, as the picture shows it.
    auto shown = [] { return host::StartAddress() / 80 * 16 + PresetRowScan(); };
    EXPECT_EQ(shown(), 18u);
    LineDown();
    EXPECT_EQ(shown(), 32u);
    LineDown();
    EXPECT_EQ(shown(), 48u);
}

TEST(InfoPager, PacedStepsWaitOnTheOddCounters) {
    for (uint8_t direction : {0, 1}) {
        std::vector<uint16_t> extra;
        FreshPc();
        ScrollPosition = {10, 5};  // far from a row change
        for (StepCounter = 1; StepCounter <= 15; StepCounter++) {
            ScrollPosition.NextScan = 5;
            uint64_t before = host::RetraceCount();
            ScrollStepPaced(direction, ScrollPosition);
            if (host::RetraceCount() - before == 1) extra.push_back(StepCounter);
        }
        std::vector<uint16_t> expected = direction == 0 ? std::vector<uint16_t>{1, 3, 5, 7, 9, 11, 13}
                                                        : std::vector<uint16_t>{3, 5, 7, 9, 11, 13, 15};
        EXPECT_EQ(extra, expected) << int(direction);
    }
}

// A whole pager run driven by keys on port 60h, with checks at chosen frames.
struct PagerRun {
    uint16_t openStart = 0, openScan = 0, openSplit = 0;
};

TEST(InfoPager, OpensAtRowOneScanTwoWithThePanelAndHandsBackClean) {
    FreshPc();
    pc::Out(0x60, 0xFF);  // as the title does before calling the pager
    PagerRun seen;
    // 46 reset steps wait twice (row changes), the fade 64, the panel 17.
    host::At(100, [&] {
        seen.openStart = host::StartAddress();
        seen.openScan = PresetRowScan();
        seen.openSplit = host::SplitLine();
    });
    host::At(110, [] { frontend::KeyDown("Esc"); });
    host::At(112, [] { frontend::KeyUp("Esc"); });
    RunInfoPager();
    EXPECT_EQ(seen.openStart, 80);
    EXPECT_EQ(seen.openScan, 2);
    EXPECT_EQ(seen.openSplit, 383);
    EXPECT_EQ(host::StartAddress(), 0);
    EXPECT_EQ(PresetRowScan(), 0);
    EXPECT_EQ(host::SplitLine(), 400);
    EXPECT_EQ(SplitScanLine, 400);
    for (int i = 0; i < 9280; i += 2) {
        ASSERT_EQ(host::TextMemory()[i], 0x20) << i;
        ASSERT_EQ(host::TextMemory()[i + 1], 0x07) << i;
    }
    for (int i = 1; i < 256; i++) ASSERT_EQ(host::Vga().dac[i][0] | host::Vga().dac[i][1] | host::Vga().dac[i][2], 0);
}

TEST(InfoPager, HeldKeysRepeatAndStopOnRelease) {
    FreshPc();
    pc::Out(0x60, 0xFF);
    uint16_t afterHold = 0;
    // Down held for 40 frames from frame 100: moves start at 100, 108, ..., 132.
    host::At(100, [] { frontend::KeyDown("Down"); });
    host::At(140, [] { frontend::KeyUp("Down"); });
    host::At(200, [&] { afterHold = TopLine; });
    host::At(210, [] { frontend::KeyDown("Esc"); });
    host::At(212, [] { frontend::KeyUp("Esc"); });
    RunInfoPager();
    EXPECT_GE(afterHold, 5);
    EXPECT_LE(afterHold, 7);
}

TEST(InfoPager, EscIsTakenOnlyBetweenActions) {
    FreshPc();
    pc::Out(0x60, 0xFF);
    uint16_t atEsc = 0;
    host::At(100, [] { frontend::KeyDown("End"); });
    host::At(102, [] { frontend::KeyUp("End"); frontend::KeyDown("Esc"); });  // during the move to the end
    host::At(126 + Last, [] { frontend::KeyUp("Esc"); });
    uint64_t start = host::RetraceCount();
    host::At(106 + Last, [&] { atEsc = TopLine; });
    RunInfoPager();
    EXPECT_EQ(atEsc, Last);  // the move finished before Esc was seen
    EXPECT_GT(host::RetraceCount() - start, 99u + Last);
}

}  // namespace

namespace {
// How far the picture above the panel moved up from one frame to the next, in
// scan lines: the one shift under which the frame's lines 0..349 are lines of
// the one before; -99 when no shift or more than one explains the frame.
int PictureMoved(const host::Frame& before, const host::Frame& after) {
    const int lines = 350, reach = 32;
    const size_t row = size_t(after.width) * 3;
    int found = -99, matches = 0;
    for (int d = -reach; d <= reach; d++) {
        bool same = true;
        for (int y = std::max(0, -d); y < lines && y + d < lines && same; y++)
            same = memcmp(after.rgb.data() + y * row, before.rgb.data() + (y + d) * row, row) == 0;
        if (same) {
            found = d;
            matches++;
        }
    }
    return matches == 1 ? found : -99;
}
}  // namespace

// Shot by shot, every frame of two lines down and two up: each a row change (the
// start address a row on, the preset row scan back), the picture moves at most
// two scan lines a frame. Forward moves rest on scan line 0 of a row, backward
// ones on 2, so from the opening (row 1, line 2) the first line down is 14 scan
// lines, the next 16, and back up 14 and 16.
TEST(InfoPager, ThePictureMovesAtMostTwoScanLinesAFrameThroughARowChange) {
    FreshPc();
    SavePalette();  // the pager fades in to the saved palette: the default one
    pc::Out(0x60, 0xFF);
    const struct { const char* key; uint64_t frame; int lines; } moves[] = {
        {"Down", 150, 14}, {"Down", 200, 16}, {"Up", 250, -14}, {"Up", 300, -16}};
    const int count = sizeof moves / sizeof moves[0];
    std::vector<int> moved[count];
    host::Frame last, frame;
    host::OnRetrace([&] {
        host::RenderFrame(frame);
        uint64_t n = host::RetraceCount();
        for (int m = 0; m < count; m++)
            if (n > moves[m].frame && n <= moves[m].frame + 40) moved[m].push_back(PictureMoved(last, frame));
        std::swap(last, frame);
    });
    for (const auto& m : moves) {
        const char* key = m.key;
        host::At(m.frame, [key] { frontend::KeyDown(key); });
        host::At(m.frame + 2, [key] { frontend::KeyUp(key); });
    }
    host::At(350, [] { frontend::KeyDown("Esc"); });
    host::At(352, [] { frontend::KeyUp("Esc"); });
    RunInfoPager();
    host::OnRetrace(nullptr);
    for (int m = 0; m < count; m++) {
        std::string seen;
        int total = 0;
        for (int d : moved[m]) {
            seen += std::to_string(d) + " ";
            total += d;
        }
        ASSERT_EQ(moved[m].size(), 40u) << moves[m].key;
        for (int d : moved[m]) EXPECT_LE(std::abs(d), 2) << moves[m].key << " " << m << ", frame by frame: " << seen;
        EXPECT_EQ(total, moves[m].lines) << moves[m].key << " " << m << ", frame by frame: " << seen;
    }
}
