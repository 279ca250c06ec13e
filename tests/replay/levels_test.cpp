// Channel levels, tick by tick, from a small handmade module at one tick a row.
#include <gtest/gtest.h>
#include "platform/host/machine.h"
#include "replay/music.h"
#include "replay/music_state.h"
#include "tests/replay/modules.h"

using namespace replaytest;

namespace {

const uint8_t C4 = 4 * 12 + 1;

// Row 0: instruments and one tick a row; channel 1 keys at row 1, channel 2 at row 5.
Module TwoNotes(uint8_t secondLevel) {
    Module m;
    m.Instrument(1, 0x00);
    m.Instrument(2, secondLevel);
    m.Orders({0});
    m.Cell(0, 0, 0, hsc::NoteInstrument, 1);
    m.Cell(0, 0, 1, hsc::NoteInstrument, 2);
    m.Cell(0, 0, 2, 0, hsc::EffectSpeed | 1);
    m.Cell(0, 1, 0, C4);
    m.Cell(0, 5, 1, C4);
    return m;
}

TEST(Levels, StartFallByOneAndEndAtFFh) {
    Start(TwoNotes(0x00).bytes);
    for (int ch = 0; ch < 9; ch++) EXPECT_EQ(State()[StateLevels + ch], 0xFF) << "before any note, channel " << ch + 1;
    // Tick t plays row t: the note of row 1 reads 15 on its own tick.
    for (int tick = 1; tick <= 20; tick++) {
        host::AdvanceTicks(1);
        auto s = State();
        int first = tick <= 16 ? 16 - tick : 0xFF;
        int second = tick < 5 ? 0xFF : tick <= 20 ? 20 - tick : 0xFF;
        EXPECT_EQ(s[StateLevels + 0], first) << "tick " << tick;
        EXPECT_EQ(s[StateLevels + 1], second) << "tick " << tick;
        for (int ch = 2; ch < 9; ch++) EXPECT_EQ(s[StateLevels + ch], 0xFF) << "tick " << tick;
    }
}

TEST(Levels, LoudnessComesFromTheCarrierLevel) {
    struct Case {
        uint8_t carrierLevel;
        uint8_t level;
    } cases[] = {{0x00, 15}, {0x03, 15}, {0x04, 14}, {0x20, 7}, {0x3B, 1}, {0x3C, 0}, {0x3F, 0},
                 {0xC0, 15}};  // key scaling bits are not loudness
    for (const Case& c : cases) {
        Start(TwoNotes(c.carrierLevel).bytes);
        host::AdvanceTicks(5);
        EXPECT_EQ(State()[StateLevels + 1], c.level) << "carrier level " << int(c.carrierLevel);
    }
}

TEST(Levels, VolumeEffectOnTheNoteSetsItsLoudness) {
    Module m = TwoNotes(0x00);
    m.Cell(0, 5, 1, C4, hsc::EffectCarrierLevel | 5);  // attenuation 20: level 10
    Start(m.bytes);
    host::AdvanceTicks(5);
    EXPECT_EQ(State()[StateLevels + 1], 10);
}

TEST(Levels, ANewNoteStartsAgainFromItsLoudness) {
    Module m = TwoNotes(0x00);
    m.Cell(0, 4, 0, C4);
    Start(m.bytes);
    host::AdvanceTicks(3);
    EXPECT_EQ(State()[StateLevels + 0], 13);
    host::AdvanceTicks(1);
    EXPECT_EQ(State()[StateLevels + 0], 15);
}

TEST(Levels, KeyOffLeavesTheLevelFalling) {
    Module m = TwoNotes(0x00);
    m.Cell(0, 3, 0, hsc::NoteKeyOff);
    Start(m.bytes);
    host::AdvanceTicks(3);
    EXPECT_EQ(State()[StateLevels + 0], 13);
    EXPECT_EQ(State()[StateNotes + 0], 0);
}

TEST(State, PositionRowAndSpeed) {
    Module m = TwoNotes(0x00);
    m.Orders({0, 1});
    m.Cell(0, 8, 3, 0, hsc::EffectBreak);
    m.Cell(1, 0, 3, 0, hsc::EffectSpeed | 3);
    Start(m.bytes);
    auto s = State();
    EXPECT_EQ(s[StatePlaying], 1);
    EXPECT_EQ(s[StateRow], 0);
    EXPECT_EQ(s[StateSpeed], 1);
    host::AdvanceTicks(8);  // row 8 breaks to order 1
    s = State();
    EXPECT_EQ(s[StateRow], 8);
    EXPECT_EQ(s[StateOrder], 1);
    EXPECT_EQ(s[StatePattern], 1);
    host::AdvanceTicks(1);
    s = State();
    EXPECT_EQ(s[StateRow], 0);
    EXPECT_EQ(s[StateSpeed], 3);
    EXPECT_EQ(s[StateTicksLow], 9);
}

}  // namespace
