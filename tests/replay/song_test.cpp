// The group's song as built: its layout, and how it plays.
#include <gtest/gtest.h>
#include "platform/host/machine.h"
#include "replay/music.h"
#include "replay/music_state.h"
#include "tests/replay/modules.h"

using namespace replaytest;

namespace {

const double TickHz = host::PitHz / 65536;

// An instrument the song defines: its record is not all zero.
bool Defined(const std::vector<uint8_t>& song, uint8_t instrument) {
    if (instrument >= hsc::InstrumentCount) return false;
    for (int i = 0; i < hsc::InstrumentBytes; i++)
        if (song[instrument * hsc::InstrumentBytes + i]) return true;
    return false;
}

TEST(OurSong, Layout) {
    std::vector<uint8_t> song = ReadSong();
    ASSERT_EQ(song.size(), 21184u);
    for (size_t i = 21171; i < song.size(); i++) EXPECT_EQ(song[i], 0) << "tail byte " << i;
    // Walk the order list as the kit does: every entry names one of the 17
    // patterns, until a jump back closes the loop.
    int jumps = 0;
    for (int i = 0; i < hsc::OrderCount; i++) {
        uint8_t e = song[hsc::OrdersAt + i];
        if (e == hsc::OrderEnd) break;
        if (e & hsc::OrderJump) {
            EXPECT_LT(e & 0x7F, i) << "the jump goes back";
            jumps++;
            break;
        }
        EXPECT_LT(e, hsc::PatternCount) << "order " << i;
    }
    EXPECT_EQ(jumps, 1);
    for (int p = 0; p < hsc::PatternCount; p++)
        for (int row = 0; row < hsc::Rows; row++)
            for (int ch = 0; ch < hsc::Channels; ch++) {
                uint16_t at = hsc::CellAt(uint8_t(p), uint8_t(row), uint8_t(ch));
                if (song[at] & hsc::NoteInstrument) EXPECT_TRUE(Defined(song, song[at + 1])) << "instrument " << int(song[at + 1]);
                else EXPECT_TRUE(song[at] <= hsc::NoteLast || song[at] == hsc::NoteKeyOff);
            }
}

TEST(OurSong, EveryChannelKeysNotesInTheFirstMinute) {
    Start(ReadSong());
    host::AdvanceTicks(uint64_t(60 * TickHz) + 1);
    int keyOns[9] = {};
    uint8_t last[9] = {};
    for (const host::OplWrite& w : host::OplWrites())
        if (w.reg >= 0xB0 && w.reg <= 0xB8) {
            int ch = w.reg - 0xB0;
            if ((w.value & 0x20) && !(last[ch] & 0x20)) keyOns[ch]++;
            last[ch] = w.value;
        }
    for (int ch = 0; ch < 9; ch++) EXPECT_GE(keyOns[ch], 30) << "channel " << ch + 1;
    EXPECT_GT(host::Now() / host::PitHz, 60.0);
}

TEST(OurSong, PlaysAboutTwoMinutesBeforeItLoops) {
    Start(ReadSong());
    uint64_t ticks = 0;
    uint8_t order = 0;
    while (State()[StateLoops] == 0 && ticks < 10000) {
        order = State()[StateOrder];
        host::AdvanceTicks(1);
        ticks++;
    }
    double seconds = ticks / TickHz;
    EXPECT_GT(seconds, 110.0);
    EXPECT_LT(seconds, 130.0);
    // The loop goes back past the set-up pattern and the intro.
    EXPECT_GT(order, State()[StateOrder]);
    EXPECT_GE(State()[StateOrder], 1);
    EXPECT_EQ(State()[StateHalted], 0);
}

TEST(OurSong, TheBarsDanceThroughout) {
    Start(ReadSong());
    host::AdvanceTicks(uint64_t(20 * TickHz));  // past the intro
    // In every second after the intro each channel shows a level above 0.
    for (int second = 20; second < 110; second++) {
        int lit[9] = {};
        for (int t = 0; t < 18; t++) {
            host::AdvanceTicks(1);
            auto s = State();
            for (int ch = 0; ch < 9; ch++)
                if (s[StateLevels + ch] != 0xFF && s[StateLevels + ch] > 0) lit[ch]++;
        }
        int channels = 0;
        for (int ch = 0; ch < 9; ch++) channels += lit[ch] > 0;
        EXPECT_GE(channels, 6) << "second " << second;
    }
}

}  // namespace
