// The group's song as built: its layout, and how it plays.
#include <gtest/gtest.h>
#include "tests/replay/modules.h"
#include "tools/songc/rules/song_rules.h"

using namespace replaytest;

namespace {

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

// How it plays: the rules songc --lint says in words, from the same table.
TEST(OurSong, KeepsItsRules) {
    for (const songrules::Report& r : songrules::CheckPlayed(ReadSong())) {
        std::string messages;
        for (const std::string& m : r.messages) messages += m + "\n";
        EXPECT_EQ(messages, "") << r.id << ": " << r.words << " (" << r.found << ")";
    }
}

}  // namespace
