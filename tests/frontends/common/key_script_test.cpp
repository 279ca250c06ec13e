// Key scripts: the parser and the timing of their keys on the PC.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontends/common/key_script.h"
#include "tests/common/fresh_pc.h"

namespace {

using frontend::KeyAction;

TEST(KeyScript, ParsesEveryAction) {
    std::vector<KeyAction> a;
    std::string error;
    // Eleven lines give eight actions: the two comment lines and the blank one give none. The last
    // line has no newline and is still parsed.
    ASSERT_TRUE(frontend::ParseKeyScript("# a session\n"
                                     "wait 600\n"
                                     "  key Right   # comment\n"
                                     "key Enter 3\n"
                                     "type The Tester#1\n"
                                     "hold Down 70\n"
                                     "\n"
                                     "# key Esc\n"
                                     "shot title.png\r\n"
                                     "screen s.bin\n"
                                     "key a",
                                     a, error))
        << error;
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0].kind, KeyAction::Wait);
    EXPECT_EQ(a[0].count, 600u);
    EXPECT_EQ(a[1].kind, KeyAction::Key);
    EXPECT_EQ(a[1].text, "Right");
    EXPECT_EQ(a[1].count, 1u);
    EXPECT_EQ(a[2].count, 3u);
    EXPECT_EQ(a[3].kind, KeyAction::Type);
    // Typed text keeps its spaces and the # inside a word, unlike the # after key Right, which
    // starts a comment.
    EXPECT_EQ(a[3].text, "The Tester#1");
    EXPECT_EQ(a[4].kind, KeyAction::Hold);
    EXPECT_EQ(a[4].count, 70u);
    EXPECT_EQ(a[5].kind, KeyAction::Shot);
    // The carriage return before this line's newline is not part of the file name.
    EXPECT_EQ(a[5].text, "title.png");
    EXPECT_EQ(a[6].kind, KeyAction::Screen);
    EXPECT_EQ(a[7].text, "a");
    EXPECT_EQ(a[7].line, 11);
}

TEST(KeyScript, RefusesWhatItCannotDo) {
    using namespace std::string_literals;
    // script is a std::string so that the NUL case keeps its full length; a plain literal would
    // end at the NUL. In the sums a key or a letter costs one frame and \xE9 three, so 9999998 + 3
    // = 10000001 is one too many.
    const struct { std::string script; const char* error; } cases[] = {
        {"wait", "line 1: wait needs a number of frames"},
        {"wait -3", "line 1: wait needs a number of frames"},
        {"\nkey F13", "line 2: unknown key 'F13'"},
        {"key Enter x", "line 1: bad count 'x'"},
        {"hold Down", "line 1: hold needs a number of frames"},
        {"press Enter", "line 1: unknown action 'press'"},
        {"type a\0b"s, "line 1: no key types NUL"},
        {"shot", "line 1: shot needs a file"},
        {"key Enter\nhold Down 0", "line 2: hold needs at least one frame"},
        // Past frame 10,000,000 the script is refused, by one line or by the sum.
        {"wait 10000001", "line 1: the script would run past frame 10000000 (40 hours)"},
        {"wait 999999999999999999", "line 1: the script would run past frame 10000000 (40 hours)"},
        {"key Enter 10000001", "line 1: the script would run past frame 10000000 (40 hours)"},
        {"hold Down 10000001", "line 1: the script would run past frame 10000000 (40 hours)"},
        {"wait 9999999\nkey Up\ntype a", "line 3: the script would run past frame 10000000 (40 hours)"},
        {"wait 9999998\ntype \xE9", "line 2: the script would run past frame 10000000 (40 hours)"},
        {"key Enter 1234567890123456789", "line 1: bad count '1234567890123456789'"},
    };
    for (auto& c : cases) {
        std::vector<KeyAction> a;
        std::string error;
        EXPECT_FALSE(frontend::ParseKeyScript(c.script, a, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

// The limit itself is allowed: each script comes to exactly 10,000,000 frames, such as 9999997
// waited plus 3 for \xE9.
TEST(KeyScript, RunsUpToItsFrameLimit) {
    for (const char* script : {"wait 10000000", "wait 9999999\nkey Up", "wait 9999997\ntype \xE9", "key x 10000000"}) {
        std::vector<KeyAction> a;
        std::string error;
        EXPECT_TRUE(frontend::ParseKeyScript(script, a, error)) << script << ": " << error;
    }
}

TEST(KeyScript, KeysComeOneAFrameAndAreReleasedHalfAFrameLater) {
    FreshPc();
    std::vector<KeyAction> a;
    std::string error;
    ASSERT_TRUE(frontend::ParseKeyScript("wait 5\ntype aB\nkey Esc 2\nhold x 40", a, error));
    // The result is the script's length: 5 waited, 2 letters, Esc twice and 40 held make 49
    // frames.
    EXPECT_EQ(frontend::ScheduleKeyScript(a, 0), 5u + 2 + 2 + 40);
    host::AdvanceFrames(5);
    EXPECT_EQ(host::BiosKeysWaiting(), 1u);  // the first key comes right after edge 5
    // The clock stops between press and release, so port 60h still shows the make code of a,
    // without the release bit 80h.
    EXPECT_EQ(pc::In(0x60), 0x1E);
    host::AdvanceFrames(1);
    EXPECT_EQ(host::BiosKeysWaiting(), 2u);
    host::AdvanceFrames(1);
    EXPECT_EQ(host::BiosKeysWaiting(), 3u);
    EXPECT_EQ(pc::In(0x60), 0x01);
    host::AdvanceFrames(3);
    // Now at frame 10: a, B, two Esc and the first x, which went down at frame 9.
    EXPECT_EQ(host::BiosKeysWaiting(), 5u);
    host::AdvanceFrames(40);                 // x held 40 frames: 0.57 s, one repeat
    EXPECT_EQ(host::BiosKeysWaiting(), 6u);
    // ADh is 2Dh, the code of x, with the release bit set: the hold ended at frame 49.
    EXPECT_EQ(pc::In(0x60), 0xAD);
    // Scan code in the high byte and character in the low one, in the order INT 16h takes them
    // out: 0x3042 is B.
    const std::vector<uint16_t> expected = {0x1E61, 0x3042, 0x011B, 0x011B, 0x2D78, 0x2D78};
    for (uint16_t w : expected) EXPECT_EQ(Call(0x16, 0x0000).ax, w);
}

TEST(KeyScript, BytesNoKeyTypesGoInByAltAndTheKeypad) {
    FreshPc();
    std::vector<KeyAction> a;
    std::string error;
    // The literal is split because b is a hex digit and would be read as part of \xE9.
    ASSERT_TRUE(frontend::ParseKeyScript("type \xE9" "b\x7F\x01\n", a, error)) << error;
    // A keypad code takes three frames even for the byte 1, where b takes one: 10 frames in all.
    EXPECT_EQ(frontend::ScheduleKeyScript(a, 0), 3u + 1 + 3 + 3);
    // After two frames the third digit is down but Alt is still held, and the byte is entered only
    // on Alt's release.
    host::AdvanceFrames(2);
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);  // nothing until Alt comes up
    host::AdvanceFrames(9);
    // Alt, then 2, 3, 3 on the keypad a frame each, Alt up with the last.
    const std::vector<uint8_t> first = {0x38, 0x50, 0xD0, 0x51, 0xD1, 0x51, 0xD1, 0xB8};
    ASSERT_GE(host::KeyboardBytes().size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(host::KeyboardBytes().begin(), host::KeyboardBytes().begin() + 8), first);
    // Bytes entered by the keypad carry scan code 0, so \xE9 arrives as 0x00E9, while b has its
    // own 30h.
    const std::vector<uint16_t> expected = {0x00E9, 0x3062, 0x007F, 0x0001};
    for (uint16_t w : expected) EXPECT_EQ(Call(0x16, 0x0000).ax, w);
}

}  // namespace
