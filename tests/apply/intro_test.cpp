// The logo intro on the emulated PC: the blur against a reference, the unclipped
// 11th letter, the paced frames, the ways out and the pulse of the prompt.
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include "apply/logo_intro.h"
#include "apply/logo_intro_state.h"
#include "assets/layout.h"
#include "group_facts.h"
#include "display/toolkit.h"
#include "frontends/common/key_names.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace {

std::vector<uint8_t> ApplyData() {
    std::ifstream in(std::string(DATA_DIR) + "/apply.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::vector<uint8_t>& Data() {
    static std::vector<uint8_t> data = ApplyData();
    return data;
}

void FreshPc() {
    host::MachineOptions o;
    host::Reset(o, Data().data(), uint32_t(Data().size()));
}

uint8_t* Screen() { return host::FrameBufferMemory(); }

TEST(LogoIntro, BlurMatchesAnInPlaceReference) {
    FreshPc();
    SetVideoMode(0x13);
    uint32_t seed = 12345;
    std::vector<uint8_t> ref(64000);
    for (int p = 0; p < 64000; p++) {
        seed = seed * 1103515245 + 12345;
        ref[p] = (seed >> 16) % 3 == 0 ? 63 : uint8_t((seed >> 8) & 0xFF);  // large values test the 16-bit sum
    }
    std::memcpy(Screen(), ref.data(), 64000);
    for (int pass = 0; pass < 2; pass++)
        for (int p = 0; p < 63680; p++) ref[p] = uint8_t((ref[p] + ref[p + 1] + 2 * ref[p + 320]) / 4);
    BlurScreen();
    BlurScreen();
    EXPECT_EQ(std::memcmp(Screen(), ref.data(), 64000), 0);
}

TEST(LogoIntro, TheLastRowIsReadButNeverWritten) {
    FreshPc();
    SetVideoMode(0x13);
    std::memset(Screen() + 63680, 63, 320);
    BlurScreen();
    for (int x = 0; x < 320; x++) ASSERT_EQ(Screen()[63680 + x], 63);
    EXPECT_EQ(Screen()[63360], (0 + 0 + 2 * 63) / 4);  // the row above took its share
}

// The glyph bytes of a letter, from the data block.
std::vector<uint8_t> GlyphOf(char letter) {
    uint8_t index = Data()[layout::apply::LogoLetterTable + (letter - 'A')];
    auto at = Data().begin() + layout::apply::LogoGlyphs + index * 900;
    return std::vector<uint8_t>(at, at + 900);
}

// The word's first and last letters, in upper case.
char FirstLetter() { return char(std::toupper(uint8_t(LogoWord[0]))); }
char LastLetter() { return char(std::toupper(uint8_t(LogoWord[std::strlen(LogoWord) - 1]))); }

TEST(LogoIntro, GlyphsAreDrawnUnclippedAtTheirCell) {
    FreshPc();
    SetVideoMode(0x13);
    // A full 30x30 block at x = 290 shows where a last letter's columns land;
    // the letter is looked up whatever its case.
    const uint16_t x = 290;
    DrawLogoGlyph(char(std::tolower(uint8_t(LastLetter()))), x, 9);
    auto glyph = GlyphOf(LastLetter());
    for (int j = 0; j < 30; j++)
        for (int i = 0; i < 30; i++) {
            int offset = (85 + j) * 320 + x + 2 + i;  // past column 319: next pixel row
            ASSERT_EQ(Screen()[offset], glyph[j * 30 + i] ? 9 : 0) << i << "," << j;
        }
    // The last letter keeps its ink within columns 0..27, so nothing wraps.
    for (int j = 0; j < 30; j++)
        for (int i = 28; i < 30; i++) ASSERT_EQ(glyph[j * 30 + i], 0);
}

TEST(LogoIntro, ALetterWithoutAGlyphDrawsNothing) {
    FreshPc();
    SetVideoMode(0x13);
    char without = 'A';  // a letter the word does not have
    while (without < 'Z' && Data()[layout::apply::LogoLetterTable + (without - 'A')] != 0xFF) without++;
    ASSERT_EQ(Data()[layout::apply::LogoLetterTable + (without - 'A')], 0xFF);
    DrawLogoGlyph(without, 100, 9);
    DrawLogoGlyph('-', 100, 9);
    for (int p = 0; p < 64000; p++) ASSERT_EQ(Screen()[p], 0);
}

TEST(LogoIntro, PacedFramesWaitBeforeFramesOneFourFiveEight) {
    FreshPc();
    SetVideoMode(0x13);
    auto glyph = GlyphOf(FirstLetter());
    int ink = 0;
    while (!glyph[ink]) ink++;
    const int probe = (85 + ink / 30) * 320 + 2 + ink % 30;
    // At each retrace the probe pixel tells how many frames were drawn before it:
    // frame n draws colour 64 - n.
    std::vector<int> waitedBefore;
    host::OnRetrace([&] {
        uint8_t c = Screen()[probe];
        waitedBefore.push_back(c == 0 ? 1 : 64 - c + 1);
    });
    uint64_t start = host::RetraceCount();
    EXPECT_FALSE(AnimateLogoLetter(FirstLetter(), 0));
    host::OnRetrace(nullptr);
    EXPECT_EQ(host::RetraceCount() - start, 31u);
    ASSERT_GE(waitedBefore.size(), 6u);
    EXPECT_EQ(std::vector<int>(waitedBefore.begin(), waitedBefore.begin() + 6),
              (std::vector<int>{1, 4, 5, 8, 9, 12}));
    // The letter ends in colour 1 wherever it has ink.
    for (int j = 0; j < 30; j++)
        for (int i = 0; i < 30; i++)
            if (glyph[j * 30 + i]) { ASSERT_EQ(Screen()[(85 + j) * 320 + 2 + i], 1); }
}

// The prompt's colour at full strength (the group file's), and the channel of
// it that is strongest: the probe reads that one.
const uint8_t PromptColour[3] = {GROUP_INTRO_PROMPT};
int PromptChannel() {
    int strongest = 0;
    for (int c = 1; c < 3; c++)
        if (PromptColour[c] > PromptColour[strongest]) strongest = c;
    return strongest;
}
// Level 0..63 of the pulse as that channel shows it.
uint8_t Shown(int level) { return uint8_t(level * PromptColour[PromptChannel()] / 63); }

// A run of the whole intro, with a probe of DAC entry 101 at every retrace.
struct IntroRun {
    uint64_t frames = 0;
    std::vector<uint8_t> prompt;  // the prompt's channel of entry 101, frame by frame
};

IntroRun RunIntro(std::function<void()> keys) {
    FreshPc();
    IntroRun run;
    keys();
    uint64_t start = host::RetraceCount();
    host::OnRetrace([&] { run.prompt.push_back(host::Vga().dac[101][PromptChannel()]); });
    LogoIntro();
    host::OnRetrace(nullptr);
    run.frames = host::RetraceCount() - start;
    return run;
}

TEST(LogoIntro, EscHeldAtStartCutsAfterTheFirstDraw) {
    IntroRun run = RunIntro([] { frontend::KeyDown("Esc"); });
    // Two fades and the first letter's first frame, nothing of the rest.
    EXPECT_EQ(run.frames, 64u + 1u + 64u);
    EXPECT_EQ(host::Vga().mode, 0x03);
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);
}

TEST(LogoIntro, AKeyAtThePromptEndsItAndIsFlushed) {
    // Reveal 64, letters 11 x 31, sweep 160, text fade 64: the prompt starts at 609.
    IntroRun run = RunIntro([] {
        host::At(700, [] { frontend::KeyDown("x"); });
        host::At(701, [] { frontend::KeyUp("x"); });
    });
    EXPECT_EQ(host::Vga().mode, 0x03);
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);
    EXPECT_LT(run.frames, 700u + 64u + 8u);
}

TEST(LogoIntro, ThePulseHoldsItsTurnsForTwoFrames) {
    IntroRun run = RunIntro([] {
        host::At(1100, [] { frontend::KeyDown("x"); });
        host::At(1101, [] { frontend::KeyUp("x"); });
    });
    // Find the first full rise 0..63 in the probe and check the turn values.
    ASSERT_NE(Shown(63), Shown(62)) << "a prompt this dim shows no single step";
    auto& p = run.prompt;
    size_t top = 0;
    for (size_t i = 1; i + 1 < p.size(); i++)
        if (p[i] == Shown(63) && p[i - 1] == Shown(62)) { top = i; break; }
    ASSERT_NE(top, 0u);
    EXPECT_EQ(p[top + 1], Shown(63));
    EXPECT_EQ(p[top + 2], Shown(62));
    size_t bottom = top + 64;
    ASSERT_LT(bottom + 3, p.size());
    EXPECT_EQ(p[bottom - 1], Shown(1));
    EXPECT_EQ(p[bottom], 0);
    EXPECT_EQ(p[bottom + 1], 0);
    EXPECT_EQ(p[bottom + 2], Shown(1));
}

}  // namespace
