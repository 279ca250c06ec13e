// Terminal bytes to the emulated keyboard's key names.
#include <gtest/gtest.h>
#include "frontends/terminal/keys.h"

namespace {

std::vector<std::string> Keys(const std::string& bytes, double timeout = 0.1) {
    terminal::KeyReader r;
    r.escTimeout = timeout;
    std::vector<std::string> keys;
    terminal::Feed(r, bytes, 0.0, keys);
    terminal::Expire(r, 1.0, keys);
    return keys;
}

using Names = std::vector<std::string>;

TEST(TerminalKeys, EachSequenceIsItsKey) {
    struct Case {
        const char* bytes;
        Names keys;
    } cases[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {"Up", "Down", "Right", "Left"}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {"Up", "Down", "Right", "Left"}},  // application cursor keys
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {"Home", "End", "Home", "End"}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {"Home", "End", "Home", "End"}},
        {"\x1b[5~\x1b[6~\x1b[3~", {"PgUp", "PgDn", "Del"}},
        {"\x1b[K\x1b[V\x1b[U", {"End", "PgUp", "PgDn"}},  // SyncTERM's
        {"\x1b[1;5A\x1b[5;2~", {"Up", "PgUp"}},          // with modifiers: the key itself
        {"\x1b[2~\x1b[15~", {}},                          // Insert, F5: nothing the programs take
        {"ab Z!", {"a", "b", " ", "Z", "!"}},
        {"\r\r\n\n", {"Enter", "Enter", "Enter"}},  // CR LF is one Enter
        {"\t\x08\x7f", {"Tab", "Backspace", "Backspace"}},
        {"\x03", {"CtrlBreak"}},
        {"\x01\x1a", {}},  // other control bytes: no key
        {"\x1b", {"Esc"}},          // alone: Esc once the timeout has passed
        {"\x1b\x1b[A", {"Esc", "Up"}},
        {"\x1bx", {"Esc", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    }
    EXPECT_EQ(Keys(std::string("\r\0\n", 3)), Names({"Enter", "Enter"})) << "telnet's CR NUL is one Enter";
}

// A character beyond ASCII is its UTF-8, whole (typed by value later on); a
// byte out of place drops the character it broke, not the keys around it.
TEST(TerminalKeys, AUtf8CharacterIsOneKey) {
    struct Case {
        const char* bytes;
        Names keys;
    } cases[] = {
        {"Zo\xc3\xab M\xc3\xbc", {"Z", "o", "\xc3\xab", " ", "M", "\xc3\xbc"}},
        {"\xe2\x82\xac\xe2\x96\x91\xf0\x9f\x98\x80", {"\xe2\x82\xac", "\xe2\x96\x91", "\xf0\x9f\x98\x80"}},
        {"\xc3" "a" "\xa9" "b", {"a", "b"}},         // cut short, a continuation alone
        {"\xe2\x82\xc3\xa9", {"\xc3\xa9"}},          // a new character before the last was whole
        {"\xc3\r", {"Enter"}},
        {"\xff\xfe", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
    }
    terminal::KeyReader r;
    r.escTimeout = 0.1;
    std::vector<std::string> keys;
    terminal::Feed(r, "\xc3", 0.0, keys);
    terminal::Feed(r, "\xb6", 0.5, keys);  // a read may end inside a character
    EXPECT_EQ(keys, Names({"\xc3\xb6"}));
    // A BBS caller's terminal sends code page 437: each byte is its character.
    terminal::KeyReader door;
    door.escTimeout = 0.1;
    door.cp437 = true;
    keys.clear();
    terminal::Feed(door, "Z\x94\x81\xff\xb0", 0.0, keys);  // FFh, a blank like a space: none
    EXPECT_EQ(keys, Names({"Z", "\xc3\xb6", "\xc3\xbc", "\xe2\x96\x91"}));
}

TEST(TerminalKeys, EscWaitsForTheTimeoutAndASplitSequenceStaysWhole) {
    terminal::KeyReader r;
    r.escTimeout = 0.1;
    std::vector<std::string> keys;
    terminal::Feed(r, "\x1b", 10.0, keys);
    terminal::Expire(r, 10.05, keys);
    EXPECT_TRUE(keys.empty()) << "still within the timeout";
    EXPECT_DOUBLE_EQ(terminal::PendingDeadline(r), 10.1);
    terminal::Feed(r, "[", 10.06, keys);
    terminal::Feed(r, "B", 10.07, keys);
    EXPECT_EQ(keys, Names({"Down"}));
    EXPECT_LT(terminal::PendingDeadline(r), 0);
    keys.clear();
    terminal::Feed(r, "\x1b", 20.0, keys);
    terminal::Expire(r, 20.1, keys);
    terminal::Feed(r, "[B", 20.2, keys);  // too late to be one sequence
    EXPECT_EQ(keys, Names({"Esc", "[", "B"}));
}

// A sequence longer than any key's is junk to its final byte, however long it
// runs and however it is split: it types nothing and holds nothing back.
TEST(TerminalKeys, AnEndlessSequenceIsPassedOverAsItComes) {
    const std::string digits(40, '1');
    struct Case {
        std::string bytes;
        Names keys;
    } cases[] = {
        {"\x1b[" + digits + "Ax", {"x"}},
        {"\x1b[" + digits + ";" + digits + "~\x1b[B", {"Down"}},
        {"\x1b[" + digits + "\ry", {"Enter", "y"}},       // a byte no sequence holds ends it and counts
        {"\x1b[" + digits + "\x1b[A", {"Up"}},           // so does the next Esc
        {"\x1b[" + std::string(28, '0') + "5~", {"PgUp"}},  // 32 bytes: still a key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.bytes), c.keys) << testing::PrintToString(c.bytes);
    }
    terminal::KeyReader r;
    r.escTimeout = 0.25;
    std::vector<std::string> keys;
    terminal::Feed(r, "\x1b[", 0.0, keys);
    for (int i = 0; i < 100000; i++) {
        terminal::Feed(r, "9", 0.0, keys);
        ASSERT_LE(r.pending.size(), 33u) << "after " << i << " digits";
    }
    terminal::Expire(r, 5.0, keys);
    EXPECT_TRUE(keys.empty()) << "no Esc of its own after the timeout either";
}

}  // namespace
