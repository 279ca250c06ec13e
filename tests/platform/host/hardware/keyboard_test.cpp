// The keyboard on port 60h and the BIOS buffer behind INT 16h.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontends/common/key_names.h"
#include "tests/common/fresh_pc.h"

namespace {

// Presses keys by name and checks both views a program has of them: the raw scan codes on port 60h
// and the words INT 16h hands out. A key event first sends its bytes, and a make code may then add
// a word of scan code and ASCII to the BIOS buffer; repeats and the reset answer arrive only as
// virtual time advances. DrainBuffer empties that buffer for the tests, asking function 01h before
// each read because function 00h waits when no key is there. FreshPc clears keys and logs between
// cases.
std::vector<uint16_t> DrainBuffer() {
    std::vector<uint16_t> keys;
    for (;;) {
        pc::Regs r = Call(0x16, 0x0100);
        if (r.flags & pc::ZeroFlag) return keys;
        keys.push_back(Call(0x16, 0x0000).ax);
    }
}

TEST(Keyboard, MakeAndBreakCodesWithThePrefixForGreyKeys) {
    const struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        {"Enter", {0x1C, 0x9C}},
        {"Up", {0xE0, 0x48, 0xE0, 0xC8}},
        {"Del", {0xE0, 0x53, 0xE0, 0xD3}},
        {"a", {0x1E, 0x9E}},
        {"A", {0x2A, 0x1E, 0x9E, 0xAA}},  // with a Shift around it
        {"CtrlBreak", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},
    };
    for (auto& c : cases) {
        FreshPc();
        frontend::KeyDown(c.name);
        frontend::KeyUp(c.name);
        // The whole log is compared, so order counts: a break code is the make code plus 80h (1Ch,
        // 9Ch), and a grey key repeats its E0h before both.
        EXPECT_EQ(host::KeyboardBytes(), c.bytes) << c.name;
    }
    FreshPc();
    frontend::KeyDown("Down");
    // The port shows one byte at a time, so the E0h sent before 50h is already gone.
    EXPECT_EQ(pc::In(0x60), 0x50);  // the last byte sent
    frontend::KeyUp("Down");
    EXPECT_EQ(pc::In(0x60), 0xD0);
}

TEST(Keyboard, BiosWordsOfTheKeys) {
    // Scan code in the high byte, ASCII in the low: \"a\" is 1Eh and 61h. Shift changes only the
    // low byte (1E41h), and cursor keys have 0 there.
    const struct { const char* name; uint16_t word; } cases[] = {
        {"Enter", 0x1C0D}, {"Esc", 0x011B},  {"Backspace", 0x0E08}, {"Tab", 0x0F09},  {"Space", 0x3920},
        {"Up", 0x4800},    {"Down", 0x5000}, {"Left", 0x4B00},      {"Right", 0x4D00}, {"Home", 0x4700},
        {"End", 0x4F00},   {"PgUp", 0x4900}, {"PgDn", 0x5100},      {"Del", 0x5300},   {"a", 0x1E61},
        {"A", 0x1E41},     {"!", 0x0221},    {"0", 0x0B30},         {"+", 0x0D2B},     {"\"", 0x2822},
        {"?", 0x353F},     {"~", 0x297E},
    };
    for (auto& c : cases) {
        FreshPc();
        EXPECT_TRUE(frontend::KnownKey(c.name));
        frontend::KeyDown(c.name);
        frontend::KeyUp(c.name);
        // Exactly one word is expected, so neither Shift nor a break code may store anything.
        EXPECT_EQ(DrainBuffer(), std::vector<uint16_t>{c.word}) << c.name;
    }
    EXPECT_FALSE(frontend::KnownKey("F13"));
    EXPECT_FALSE(frontend::KnownKey(""));
}

// Alt held, digits on the keypad, Alt up: the code, modulo 256, with scan code 0.
TEST(Keyboard, AltAndTheKeypadTypeACode) {
    // Each digit makes the code ten times the old one plus the digit, so 1, 3, 0 gives 130, or
    // 82h. In the last case Alt+a stores 1E00h and drops the 6, which leaves 5.
    const struct { std::vector<uint8_t> digits; bool keyBetween; std::vector<uint16_t> words; } cases[] = {
        {{1, 3, 0}, false, {0x0082}},
        {{2, 3, 3}, false, {0x00E9}},
        {{1, 2, 7}, false, {0x007F}},
        {{0, 0, 1}, false, {0x0001}},
        {{2, 5, 7}, false, {0x0001}},      // 257: the BIOS keeps a byte
        {{0}, false, {}},                  // nothing typed: nothing stored
        {{6, 5}, true, {0x1E00, 0x0005}},  // Alt+a between starts the number again
    };
    for (auto& c : cases) {
        FreshPc();
        frontend::AltDown();
        for (size_t i = 0; i < c.digits.size(); i++) {
            if (c.keyBetween && i == 1) {
                frontend::KeyDown("a");
                frontend::KeyUp("a");
            }
            frontend::KeypadDown(c.digits[i]);
            frontend::KeypadUp(c.digits[i]);
        }
        // Skipped with a key between, since Alt+a has already stored its word and draining it here
        // would take it from the final comparison.
        if (!c.keyBetween) {
            EXPECT_EQ(DrainBuffer(), std::vector<uint16_t>{}) << "before Alt comes up";
        }
        frontend::AltUp();
        EXPECT_EQ(DrainBuffer(), c.words) << int(c.digits[0]);
    }
    // The grey cursor keys are no digits, with Alt or without.
    FreshPc();
    frontend::AltDown();
    frontend::KeyDown("Home");
    frontend::KeyUp("Home");
    frontend::AltUp();
    EXPECT_EQ(DrainBuffer(), std::vector<uint16_t>{0x4700});
}

TEST(Keyboard, ResetIsAnsweredWithFAhThenAAhAndForgetsHeldKeys) {
    FreshPc();
    frontend::KeyDown("Enter");
    pc::Out(0x60, 0xFF);
    EXPECT_EQ(pc::In(0x60), 0xFA);
    host::AdvanceFrames(1);
    EXPECT_EQ(pc::In(0x60), 0xAA);
    frontend::KeyUp("Enter");            // the keyboard no longer knows it was down
    host::AdvanceFrames(70);         // and does not repeat it
    // A break code (9Ch) or a repeat (1Ch) would have replaced the AAh by now.
    EXPECT_EQ(pc::In(0x60), 0xAA);
    frontend::KeyDown("Esc");            // until the next key
    EXPECT_EQ(pc::In(0x60), 0x01);
}

TEST(Keyboard, AKeyBeforeTheSelfTestEndsWins) {
    FreshPc();
    pc::Out(0x60, 0xFF);
    frontend::KeyDown("Esc");
    // Long enough for the self-test's AAh to arrive if it were still due; it would then hide the
    // 01h of Esc.
    host::AdvanceFrames(2);
    EXPECT_EQ(pc::In(0x60), 0x01);
}

TEST(Keyboard, HeldKeysRepeatAfterHalfASecondAtTypematicRate) {
    FreshPc();
    frontend::KeyDown("x");
    // 35 frames are 0.499 s and 36 are 0.514 s, so the first repeat falls between the two checks.
    host::AdvanceFrames(35);  // just short of 0.5 s: no repeat yet
    EXPECT_EQ(host::BiosKeysWaiting(), 1u);
    host::AdvanceFrames(1);
    EXPECT_EQ(host::BiosKeysWaiting(), 2u);
    // Repeats follow 0.092 s apart, at 0.59, 0.68, 0.78, 0.87 and 0.96 s. With the press and the
    // first repeat that makes 7.
    host::AdvanceFrames(34);  // 5 more before the second is full, at 10.9 a second
    EXPECT_EQ(host::BiosKeysWaiting(), 7u);
    frontend::KeyUp("x");
    host::AdvanceFrames(70);
    EXPECT_EQ(host::BiosKeysWaiting(), 7u);
    EXPECT_EQ(pc::In(0x60), 0xAD);
}

TEST(Keyboard, AHeldGreyKeyRepeatsWithItsPrefix) {
    FreshPc();
    frontend::KeyDown("Up");
    // The second repeat would come at 0.59 s. A repeat sends the make code again with no break
    // code between.
    host::AdvanceFrames(40);  // 0.57 s: one repeat
    EXPECT_EQ(host::KeyboardBytes(), (std::vector<uint8_t>{0xE0, 0x48, 0xE0, 0x48}));
    EXPECT_EQ(pc::In(0x60), 0x48);
}

TEST(Keyboard, TheKeyTestLeavesTheKeyWaiting) {
    FreshPc();
    frontend::KeyDown("z");
    pc::Regs r = Call(0x16, 0x0100);
    EXPECT_FALSE(r.flags & pc::ZeroFlag);
    EXPECT_EQ(r.ax, 0x2C7A);
    EXPECT_EQ(host::BiosKeysWaiting(), 1u);
    EXPECT_EQ(Call(0x16, 0x0000).ax, 0x2C7A);
    EXPECT_TRUE(Call(0x16, 0x0100).flags & pc::ZeroFlag);
}

TEST(Keyboard, OnlyTheLastKeyPressedRepeats) {
    FreshPc();
    frontend::KeyDown("Down");
    frontend::KeyDown("a");
    host::AdvanceFrames(70);
    std::vector<uint16_t> keys = DrainBuffer();
    // Guards the loop below: it needs the press of \"a\" and at least one repeat to prove
    // anything.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], 0x5000);
    for (size_t i = 1; i < keys.size(); i++) EXPECT_EQ(keys[i], 0x1E61);
}

TEST(Keyboard, TheBufferHoldsFifteenKeysAndDropsMore) {
    FreshPc();
    const std::string text = "abcdefghijklmnopqrst";
    for (char c : text) {
        frontend::KeyDown(std::string(1, c));
        frontend::KeyUp(std::string(1, c));
    }
    std::vector<uint16_t> keys = DrainBuffer();
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.front() & 0xFF, 'a');
    // \"o\" is the 15th letter, so a full buffer keeps the old keys and refuses the new ones.
    EXPECT_EQ(keys.back() & 0xFF, 'o');
}

// At namespace scope because the hook is a lambda without captures.
int Breaks;
TEST(Keyboard, CtrlBreakRunsTheHookAndLeavesAnEmptyKey) {
    FreshPc();
    Breaks = 0;
    pc::HookBreak([] { Breaks++; });
    frontend::KeyDown("a");
    frontend::KeyUp("a");
    EXPECT_EQ(pc::PeekB(pc::Far(0x40, 0x71)), 0x00);
    frontend::KeyDown("CtrlBreak");
    frontend::KeyUp("CtrlBreak");
    EXPECT_EQ(Breaks, 1);
    EXPECT_EQ(pc::PeekB(pc::Far(0x40, 0x71)), 0x80);  // the break flag, as a PC BIOS sets it
    // The \"a\" typed earlier is gone: Ctrl+Break empties the buffer before it leaves its zero
    // word.
    EXPECT_EQ(DrainBuffer(), std::vector<uint16_t>{0x0000});
}

TEST(Keyboard, ReadingAKeyWaitsForIt) {
    FreshPc();
    host::At(10, [] { frontend::KeyDown("q"); });
    // The buffer is empty here, so the call itself must move time on until the event at frame 10
    // presses the key, and return in that same frame.
    EXPECT_EQ(Call(0x16, 0x0000).ax, 0x1071);
    EXPECT_EQ(host::RetraceCount(), 10u);
    pc::Regs r = Call(0x16, 0x0100);
    EXPECT_TRUE(r.flags & pc::ZeroFlag);
}

}  // namespace
