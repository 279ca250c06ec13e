// Ctrl-Break stays on in the requester: the console ends the program at the next
// key read with "^C" and exit code 255; the song and every hook must be gone first.
#include <gtest/gtest.h>
#include <set>
#include "tests/requester/session.h"

namespace {

// The FM channels whose last frequency write left the key on.
std::set<int> SoundingChannels() {
    std::set<int> on;
    for (const host::OplWrite& w : host::OplWrites()) {
        if (w.reg < 0xB0 || w.reg > 0xB8) continue;
        if (w.value & 0x20)
            on.insert(w.reg - 0xB0);
        else
            on.erase(w.reg - 0xB0);
    }
    return on;
}

TEST(CtrlBreak, EndsWith255AfterTheSongAndTheHooksAreGone) {
    session::Session s("ctrl-break");
    s.Script("ctrl-break.keys");
    EXPECT_EQ(s.Run(), 255);
    // Field 2 had the cursor: "^C" there, then a line break.
    EXPECT_EQ(host::TextMemory()[(11 * 80 + 16) * 2], '^');
    EXPECT_EQ(host::TextMemory()[(11 * 80 + 17) * 2], 'C');
    EXPECT_EQ(host::Vga().cursorRow + 1, 13);
    EXPECT_EQ(host::Vga().cursorColumn + 1, 1);
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);
    // The display starts at the top of text memory again, with no panel, so the
    // prompt DOS writes at the cursor shows where the cursor is.
    EXPECT_EQ(host::StartAddress(), 0);
    EXPECT_GE(host::SplitLine(), 399);
    EXPECT_FALSE(host::TimerHookLeftAtExit());
    EXPECT_FALSE(host::BreakHookLeftAtExit());
    EXPECT_FALSE(host::OplWrites().empty()) << "the song never played";
    EXPECT_TRUE(SoundingChannels().empty());
    EXPECT_EQ(s.File("YOURNAME.REQ"), "<missing>");
}

}  // namespace
