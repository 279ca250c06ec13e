// The song rules on order lists a score cannot write (songc always loops back
// past its set-up pattern): a song that starts over from the set-up pattern, and
// one whose order list leads nowhere.
#include <gtest/gtest.h>
#include "replay/hsc_format.h"
#include "tools/songc/rules/song_rules.h"

namespace {

// Pattern 1 strikes a note every fourth row on every channel, with instrument 0.
std::vector<uint8_t> Module(const std::vector<uint8_t>& orders) {
    std::vector<uint8_t> song(hsc::SongBytes, 0);
    uint8_t* instrument = &song[0];
    instrument[hsc::CarrierChar] = instrument[hsc::ModulatorChar] = 0x21;
    instrument[hsc::CarrierAttack] = instrument[hsc::ModulatorAttack] = 0xF2;
    for (int i = 0; i < hsc::OrderCount; i++)
        song[hsc::OrdersAt + i] = i < int(orders.size()) ? orders[i] : hsc::OrderEnd;
    for (uint8_t row = 0; row < hsc::Rows; row += 4)
        for (uint8_t ch = 0; ch < hsc::Channels; ch++) song[hsc::CellAt(1, row, ch)] = 49;
    return song;
}

const songrules::Report& Rule(const std::vector<songrules::Report>& reports, const std::string& id) {
    for (const songrules::Report& r : reports)
        if (r.id == id) return r;
    static songrules::Report none{"none", "", {"no such rule"}, ""};
    return none;
}

TEST(SongRules, ALoopBackToTheSetUpPatternBreaksTheLength) {
    // 17 patterns, then the end marker: the kit starts over from position 0.
    std::vector<uint8_t> orders(17, 1);
    orders[0] = 0;
    auto reports = songrules::CheckPlayed(Module(orders));
    const auto& length = Rule(reports, "length");
    ASSERT_EQ(length.messages.size(), 1u) << length.found;
    EXPECT_EQ(length.messages[0], "the loop goes back to the set-up pattern (order position 0)");
}

TEST(SongRules, AnOrderListThatLeadsNowhereStops) {
    // A jump to a jump: no pattern ever plays.
    auto reports = songrules::CheckPlayed(Module({hsc::OrderJump | 1, hsc::OrderJump | 0}));
    const auto& length = Rule(reports, "length");
    ASSERT_EQ(length.messages.size(), 1u) << length.found;
    EXPECT_EQ(length.messages[0].rfind("it stops after ", 0), 0u) << length.messages[0];
    EXPECT_EQ(Rule(reports, "key-ons").messages.size(), size_t(hsc::Channels));
    EXPECT_FALSE(Rule(reports, "sounding").messages.empty());
}

}  // namespace
