// Characters typed by value: the keys (or the Alt code) each becomes on the PC,
// whatever modifiers the person's own keyboard left down, one character a frame.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontends/common/typing.h"
#include "tests/common/fresh_pc.h"

namespace {

// Every BIOS word waiting, once the typing has had its frames.
std::vector<uint16_t> TypedWords() {
    host::AdvanceFrames(20);
    std::vector<uint16_t> words;
    while (host::BiosKeysWaiting() > 0) words.push_back(Call(0x16, 0x0000).ax);
    return words;
}

TEST(Typing, EachCharacterAsItsUsKeyOrItsAltCode) {
    const struct {
        std::u32string text;
        std::vector<uint16_t> words;
        size_t untyped;
    } cases[] = {
        {U"aZ 1!", {0x1E61, 0x2C5A, 0x3920, 0x0231, 0x0221}, 0},
        {U"\u00F6\u00DC", {0x0094, 0x009A}, 0},   // öÜ: no US key, code page 437's 94h and 9Ah
        {U"\u263A\u2591\u00A0", {0x0001, 0x00B0, 0x00FF}, 0},  // the glyphs of 01h, B0h and FFh
        {U"a\r\nb\u2028", {0x1E61, 0x3062}, 0},    // a field is one line: breaks are left out
        {U"\u20AC\t\u0001x\u2400", {0x2D78}, 4},   // no DOS form (and NUL): left out, counted
    };
    for (const auto& c : cases) {
        FreshPc();
        EXPECT_EQ(frontend::TypeText(c.text), c.untyped) << c.words.size();
        EXPECT_EQ(TypedWords(), c.words) << c.words.size();
    }
}

// A person's keyboard may hold a modifier the character must not get: a Shift
// for another layout's key, Caps Lock, the Alt and Ctrl of an AltGr.
TEST(Typing, TheModifiersTheCharacterNeedsAndNoOthers) {
    const struct {
        const char* what;
        std::vector<std::pair<uint8_t, bool>> held;  // scan code, grey
        bool caps;
        std::u32string text;
        std::vector<uint16_t> words;
    } cases[] = {
        {"left Shift", {{host::ScanLShift, false}}, false, U"/7", {0x352F, 0x0837}},
        {"right Shift", {{host::ScanRShift, false}}, false, U"a", {0x1E61}},
        {"Shift for a shifted key", {{host::ScanLShift, false}}, false, U"?A", {0x353F, 0x1E41}},
        {"Caps Lock", {}, true, U"aA1", {0x1E61, 0x1E41, 0x0231}},
        {"AltGr", {{host::ScanCtrl, false}, {host::ScanAlt, true}}, false, U"@q", {0x0340, 0x1071}},
        {"Ctrl", {{host::ScanCtrl, true}}, false, U"c", {0x2E63}},
    };
    for (const auto& c : cases) {
        FreshPc();
        if (c.caps) {
            host::ScanDown(host::ScanCaps, false);
            host::ScanUp(host::ScanCaps, false);
        }
        for (auto [scan, grey] : c.held) host::ScanDown(scan, grey);
        frontend::TypeText(c.text);
        EXPECT_EQ(TypedWords(), c.words) << c.what;
    }
}

TEST(Typing, OneCharacterAFrameInTheOrderTyped) {
    FreshPc();
    host::AdvanceFrames(3);
    frontend::TypeText(U"ab");
    frontend::TypeKey("Backspace");
    frontend::TypeText(U"\u00F6c");  // an Alt code takes a frame a digit
    std::vector<size_t> waiting;
    for (int f = 0; f < 9; f++) {
        host::AdvanceFrames(1);
        waiting.push_back(host::BiosKeysWaiting());
    }
    // The Alt code's word comes with Alt's release, half a frame after its last
    // digit, so it shows at the same edge as the "c" after it.
    EXPECT_EQ(waiting, (std::vector<size_t>{1, 2, 3, 3, 3, 3, 5, 5, 5}));
    EXPECT_EQ(TypedWords(), (std::vector<uint16_t>{0x1E61, 0x3062, 0x0E08, 0x0094, 0x2E63}));
    EXPECT_FALSE(frontend::TypingPending());
}

// A paste that has not been typed yet dies with the machine it was typed at.
TEST(Typing, AResetMachineTypesOnlyWhatComesAfter) {
    FreshPc();
    frontend::TypeText(U"abcdef");
    host::AdvanceFrames(2);
    FreshPc();
    EXPECT_FALSE(frontend::TypingPending());
    frontend::TypeText(U"x");
    EXPECT_EQ(TypedWords(), std::vector<uint16_t>{0x2D78});
}

}  // namespace
