// The OPL2 chip measured from its output: pitch, levels, envelopes, wave shapes,
// connections, timers.
#include "platform/host/hardware/opl2.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "testkit/opl2_voices.h"

using namespace opl2;
using namespace opl2test;

namespace {

// ---- pitch ----------------------------------------------------------------------
struct Note {
    const char* name;
    double hz;  // equal temperament, A = 440 Hz
    uint16_t fnum;
    uint8_t block, mult;
};

// F-numbers as a driver computes them for the chip's 49,716 Hz, and the brief
// cases a player meets: another block, the 1/2 and x2 multipliers.
const Note notes[] = {
    {"A4 as 577/4", 440.00, 577, 4, 1},
    {"A4 as 580/4", 440.00, 580, 4, 1},
    {"C4", 261.63, 345, 4, 1},
    {"E5", 659.26, 434, 5, 1},
    {"G2", 98.00, 517, 2, 1},
    {"C7", 2093.00, 690, 6, 1},
    {"A3 by MULT 1/2", 220.00, 580, 4, 0},
    {"A5 by MULT 2", 880.00, 580, 4, 2},
    {"E6 by MULT 3", 1318.51, 579, 4, 3},
};

TEST(Opl2Pitch, SineVoiceSoundsItsNote) {
    for (const Note& n : notes) {
        SCOPED_TRACE(n.name);
        Chip chip;
        Reset(chip);
        SineVoice(chip, 0, n.fnum, n.block, n.mult, 0);
        std::vector<int16_t> s = Render(chip, 2 * 49716);
        EXPECT_NEAR(Frequency(s, NativeRate), n.hz, n.hz * 0.01);
    }
}

TEST(Opl2Pitch, EveryChannelPlaysItsOwnNote) {
    Chip chip;
    Reset(chip);
    for (int ch = 0; ch < 9; ch++) {
        Reset(chip);
        SineVoice(chip, ch, 580, 4, 1, 0);
        std::vector<int16_t> s = Render(chip, 49716);
        EXPECT_NEAR(Frequency(s, NativeRate), 440.0, 4.4) << "channel " << ch;
    }
}

// ---- levels ---------------------------------------------------------------------
TEST(Opl2Level, TotalLevelStepsAreThreeQuartersOfADecibel) {
    Chip chip;
    Reset(chip);
    SineVoice(chip, 0, 580, 4, 1, 0);
    double loud = Rms(Render(chip, 49716));
    EXPECT_GT(loud, 2800);  // a full-scale operator peaks near 4090
    for (int tl : {1, 2, 5, 8, 16, 24, 40}) {
        Reset(chip);
        SineVoice(chip, 0, 580, 4, 1, uint8_t(tl));
        double soft = Rms(Render(chip, 49716));
        // The chip truncates each output, which shows a little at low levels.
        EXPECT_NEAR(Decibels(loud, soft), 0.75 * tl, 0.1 + 0.004 * tl) << "TL " << tl;
    }
}

TEST(Opl2Level, KeyScaleLevelTakesItsDecibelsPerOctave) {
    struct Case {
        uint8_t ksl;
        double dbPerOctave;
    };
    const Case cases[] = {{0, 0.0}, {1, 3.0}, {2, 1.5}, {3, 6.0}};
    for (const Case& k : cases) {
        // Blocks 0 and 1 at the top F-number: one octave, both above the
        // range where the scaling bottoms out.
        double level[2];
        for (int b = 0; b < 2; b++) {
            Chip chip;
            Reset(chip);
            SineVoice(chip, 0, 1023, uint8_t(b), 1, 0);
            Write(chip, 0x43, uint8_t(k.ksl << 6));
            level[b] = Rms(Render(chip, 49716));
        }
        EXPECT_NEAR(Decibels(level[0], level[1]), k.dbPerOctave, 0.1) << "KSL " << int(k.ksl);
    }
}

// ---- envelopes ------------------------------------------------------------------
TEST(Opl2Envelope, KeyOffReleasesToSilence) {
    Chip chip;
    Reset(chip);
    SineVoice(chip, 0, 580, 4, 1, 0);
    Write(chip, 0x83, 0x08);  // RR 8: about a third of a second to silence
    double held = Rms(Render(chip, 4972));
    KeyOff(chip, 0, 580, 4);
    std::vector<int16_t> tail = Render(chip, 49716);
    double first = Rms(std::vector<int16_t>(tail.begin(), tail.begin() + 2000));
    double later = Rms(std::vector<int16_t>(tail.begin() + 4000, tail.begin() + 6000));
    EXPECT_LT(first, held);
    EXPECT_GT(first, held / 4);   // a release, not a cut
    EXPECT_LT(later, first / 2);  // still fading
    for (size_t i = tail.size() / 2; i < tail.size(); i++) ASSERT_EQ(tail[i], 0) << "sample " << i;
}

TEST(Opl2Envelope, SustainedToneHoldsPercussiveToneFades) {
    for (bool sustained : {true, false}) {
        Chip chip;
        Reset(chip);
        SineVoice(chip, 0, 580, 4, 1, 0);
        Write(chip, 0x23, sustained ? 0x21 : 0x01);  // EG-TYP
        Write(chip, 0x63, 0xF4);                     // DR 4 to SL
        Write(chip, 0x83, 0x36);                     // SL 3 = 9 dB, RR 6
        std::vector<int16_t> s = Render(chip, 3 * 49716);
        double early = Rms(std::vector<int16_t>(s.begin() + 49716, s.begin() + 2 * 49716));
        double late = Rms(std::vector<int16_t>(s.begin() + 2 * 49716, s.end()));
        double peak = Rms(std::vector<int16_t>(s.begin(), s.begin() + 500));
        if (sustained) {
            EXPECT_NEAR(Decibels(peak, early), 9.0, 0.5);
            EXPECT_NEAR(Decibels(early, late), 0.0, 0.05);
        } else {
            EXPECT_GT(Decibels(peak, early), 40.0);
            EXPECT_EQ(late, 0);
        }
    }
}

// SL counts in 3 dB steps; SL 15 is 93 dB, not 45.
TEST(Opl2Envelope, SustainLevels) {
    struct Case {
        uint8_t sl;
        double db;
    };
    for (const Case& k : {Case{1, 3}, Case{4, 12}, Case{7, 21}, Case{12, 36}, Case{15, 93}}) {
        Chip chip;
        Reset(chip);
        SineVoice(chip, 0, 580, 4, 1, 0);
        double peak = Rms(Render(chip, 4520));  // SL 0: full level
        Reset(chip);
        SineVoice(chip, 0, 580, 4, 1, 0);
        Write(chip, 0x63, 0xFA);  // DR 10: down to SL within a tenth of a second
        Write(chip, 0x83, uint8_t(k.sl << 4));
        Render(chip, 49716 / 2);
        double held = Rms(Render(chip, 4520));
        if (k.db < 60) {
            EXPECT_NEAR(Decibels(peak, held), k.db, 0.2 + 0.005 * k.db) << "SL " << int(k.sl);
        } else {
            EXPECT_LT(held, 0.5) << "SL " << int(k.sl);
        }
    }
}

// The attack takes the documented 2826 ms at rate 1 (for the 50 kHz of the
// chip's reference clock) and halves with each rate step.
TEST(Opl2Envelope, AttackTimesFollowTheRate) {
    for (int ar = 1; ar <= 4; ar++) {
        Chip chip;
        Reset(chip);
        SetOperator(chip, CarrierSlot(0), 0x21, 0x00, uint8_t(ar << 4), 0x0F);
        KeyOn(chip, 0, 0, 0);  // block 0, key code 0: no rate scaling
        size_t n = 0;
        int16_t x;
        while (chip.op[1].env > 0 && n < 10000000) {
            Generate(chip, &x, 1);
            n++;
        }
        double ms = n / 50.0;
        EXPECT_NEAR(ms, 2826.24 / (1 << (ar - 1)), 1.0) << "AR " << ar;
    }
}

// Samples until the carrier of channel 0 has decayed to silence (env 511).
double SamplesUntilCarrierSilent(opl2::Chip& chip) {
    size_t n = 0;
    int16_t x;
    while (chip.op[1].env < 511 && n < 10000000) {
        opl2::Generate(chip, &x, 1);
        n++;
    }
    return double(n);
}

TEST(Opl2Envelope, RateScalingShortensHighNotes) {
    // The key code (block and F-number bit 9) adds to the rate in full with
    // KSR, a quarter of it without.
    auto decayTime = [](bool ksr) {
        Chip chip;
        Reset(chip);
        SineVoice(chip, 0, 580, 7, 1, 0);
        Write(chip, 0x23, ksr ? 0x11 : 0x01);  // percussive, MULT 1
        Write(chip, 0x63, 0xF4);
        Write(chip, 0x83, 0xF4);
        return SamplesUntilCarrierSilent(chip);
    };
    // Key code 15: rate 4*4+15 = 31 against 4*4+3 = 19, three octaves of rate.
    EXPECT_NEAR(decayTime(false) / decayTime(true), 8.0, 0.4);
}

// NOTE-SEL (08h bit 6) picks the F-number bit of the key code: bit 9, or bit 8.
TEST(Opl2Envelope, NoteSelectPicksTheKeyCodeBit) {
    auto decayTime = [](bool noteSel) {
        Chip chip;
        Reset(chip);
        Write(chip, 0x08, noteSel ? 0x40 : 0x00);
        SineVoice(chip, 0, 0x100, 4, 1, 0);  // bit 8 set, bit 9 clear
        Write(chip, 0x23, 0x11);              // KSR, percussive
        Write(chip, 0x63, 0xF4);
        Write(chip, 0x83, 0xF4);
        return SamplesUntilCarrierSilent(chip);
    };
    // Key code 8 or 9: rates 24 and 25, which step on 4 and 5 of 8 slots.
    EXPECT_NEAR(decayTime(false) / decayTime(true), 1.25, 0.02);
}

// ---- waveforms ------------------------------------------------------------------
// F-number 512, block 1: the phase moves one table entry a sample, so sample i
// of a cycle is the wave at i/1024 of the way round.
double IdealWave(int wave, int i) {
    double s = sin(2 * M_PI * (i + 0.5) / 1024);
    switch (wave) {
    case 1: return s > 0 ? s : 0;
    case 2: return fabs(s);
    case 3: return (i & 256) ? 0 : fabs(s);
    default: return s;
    }
}

TEST(Opl2Wave, FourWavesWhenEnabled) {
    for (bool enabled : {true, false}) {
        for (int wave = 0; wave < 4; wave++) {
            Chip chip;
            Reset(chip);
            Write(chip, 0x01, enabled ? 0x20 : 0x00);
            Write(chip, 0xE3, uint8_t(wave));
            SineVoice(chip, 0, 512, 1, 1, 0);
            std::vector<int16_t> s = Render(chip, 2048);
            int shown = enabled ? wave : 0;
            for (int i = 0; i < 2048; i++) {
                double want = 4090 * IdealWave(shown, i & 1023);
                ASSERT_NEAR(s[i], want, 12 + fabs(want) * 0.003)
                    << "wave " << wave << (enabled ? " enabled" : " disabled") << ", sample " << i;
            }
        }
    }
}

TEST(Opl2Wave, WaveSelectAppliesWhenEnabledLater) {
    Chip chip;
    Reset(chip);
    Write(chip, 0xE3, 1);  // half sine, while waves are not enabled
    SineVoice(chip, 0, 512, 1, 1, 0);
    std::vector<int16_t> s = Render(chip, 1024);
    EXPECT_LT(s[768], -4000);
    Write(chip, 0x01, 0x20);
    s = Render(chip, 1024);
    EXPECT_EQ(s[768], 0);
}

// ---- operator offsets -------------------------------------------------------------
TEST(Opl2Registers, OffsetsBetweenTheOperatorGroupsAreNoRegisters) {
    Chip chip;
    Reset(chip);
    SineVoice(chip, 4, 580, 4, 1, 0);
    Chip before;
    memcpy(&before, &chip, sizeof chip);
    for (int base : {0x20, 0x40, 0x60, 0x80, 0xE0})
        for (int offset : {0x06, 0x07, 0x0E, 0x0F, 0x16, 0x17, 0x18, 0x1F})
            Write(chip, uint8_t(base + offset), 0xFF);
    for (int reg : {0xA9, 0xAF, 0xB9, 0xBF, 0xC9, 0xCF, 0x05, 0x07, 0xF6, 0xFF}) Write(chip, uint8_t(reg), 0xFF);
    EXPECT_EQ(memcmp(&before, &chip, sizeof chip), 0);
}

TEST(Opl2Registers, EachOffsetReachesItsChannelsOperator) {
    // Offsets 00-05, 08-0D, 10-15: channels 0-2 modulators, their carriers, and
    // so on for channels 3-5 and 6-8.
    const int offsets[18] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A,
                             0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
    const int channelOf[18] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 6, 7, 8};
    const bool carrier[18] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 18; i++) {
        Chip chip;
        Reset(chip);
        Write(chip, uint8_t(0x40 + offsets[i]), 0x3F);
        int reached = 0;
        for (int n = 0; n < 18; n++) {
            if (chip.op[n].tl != 0x3F) continue;
            reached++;
            EXPECT_EQ(n / 2, channelOf[i]) << "offset " << offsets[i];
            EXPECT_EQ(n % 2 == 1, carrier[i]) << "offset " << offsets[i];
        }
        EXPECT_EQ(reached, 1) << "offset " << offsets[i];
    }
}

// ---- connections ----------------------------------------------------------------
TEST(Opl2Connection, AdditiveSumsBothOperators) {
    // An operator left out never rises (attack rate 0).
    auto render = [](bool mod, bool car, bool additive) {
        Chip chip;
        Reset(chip);
        SetOperator(chip, ModulatorSlot(0), 0x23, 0x04, mod ? 0xF0 : 0x00, 0x0F);  // MULT 3, -3 dB
        SetOperator(chip, CarrierSlot(0), 0x21, 0x00, car ? 0xF0 : 0x00, 0x0F);
        Write(chip, 0xC0, additive ? 1 : 0);
        KeyOn(chip, 0, 580, 4);
        return Render(chip, 4000);
    };
    std::vector<int16_t> m = render(true, false, true);
    std::vector<int16_t> c = render(false, true, true);
    std::vector<int16_t> both = render(true, true, true);
    EXPECT_GT(Rms(m), 1000);
    EXPECT_GT(Rms(c), 1000);
    for (size_t i = 0; i < both.size(); i++) ASSERT_NEAR(both[i], m[i] + c[i], 0) << "sample " << i;
    // FM instead: the modulator bends the carrier and is not heard itself.
    std::vector<int16_t> fm = render(true, true, false);
    double diff = 0;
    for (size_t i = 0; i < fm.size(); i++) diff += fabs(double(fm[i]) - c[i]);
    EXPECT_GT(diff / fm.size(), 500);
    EXPECT_NEAR(Rms(fm), Rms(c), Rms(c) * 0.05);  // still one operator's level
}

// One second of channel 0's modulator alone (additive, carrier silent) with the
// given feedback.
std::vector<int16_t> ModulatorAlone(int fb) {
    Chip chip;
    Reset(chip);
    SetOperator(chip, ModulatorSlot(0), 0x21, 0x00, 0xF0, 0x0F);
    SetOperator(chip, CarrierSlot(0), 0x21, 0x00, 0x00, 0x0F);
    Write(chip, 0xC0, uint8_t(fb << 1 | 1));
    KeyOn(chip, 0, 580, 4);
    return Render(chip, 49716);
}

TEST(Opl2Connection, FeedbackAddsOvertonesToTheModulator) {
    // Modulator alone (additive, carrier silent): a pure sine without feedback,
    // brighter with each feedback step.
    double previous = -1;
    for (int fb = 0; fb <= 7; fb++) {
        std::vector<int16_t> s = ModulatorAlone(fb);
        double h = OvertoneShare(s, NativeRate, ChipHz(580, 4, 1));
        if (fb == 0) {
            EXPECT_LT(h, 0.01);
        } else if (fb <= 5) {
            EXPECT_GT(h, previous) << "FB " << fb;
        }
        previous = h;
    }
    EXPECT_GT(previous, 0.3);
}

// The feedback depths are the documented modulation indices: pi/16 for FB 1,
// doubling each step. Compared with the same self-modulating sine computed
// directly, fed back by the mean of its last two outputs as on the chip.
TEST(Opl2Connection, FeedbackDepthsAreTheModulationIndices) {
    for (int fb = 1; fb <= 4; fb++) {
        std::vector<int16_t> s = ModulatorAlone(fb);

        double beta = M_PI / 16 * (1 << (fb - 1));
        std::vector<int16_t> ideal(s.size());
        double y1 = 0, y2 = 0;
        for (size_t n = 0; n < ideal.size(); n++) {
            double theta = 2 * M_PI * (floor(n * 9280.0 / 1024) + 0.5) / 1024;  // the chip's phase steps
            double y = sin(theta + beta * (y1 + y2) / 2);
            ideal[n] = int16_t(lround(4090 * y));
            y2 = y1;
            y1 = y;
        }
        double hz = ChipHz(580, 4, 1);
        EXPECT_NEAR(OvertoneShare(s, NativeRate, hz), OvertoneShare(ideal, NativeRate, hz),
                    0.15 * OvertoneShare(ideal, NativeRate, hz)) << "FB " << fb;
    }
}

// ---- modulation -----------------------------------------------------------------
TEST(Opl2Modulation, TremoloDepths) {
    struct Case {
        uint8_t bd;
        double db;
    };
    for (const Case& k : {Case{0x00, 1.1}, Case{0x80, 4.9}}) {
        Chip chip;
        Reset(chip);
        Write(chip, 0xBD, k.bd);
        SineVoice(chip, 0, 580, 4, 1, 0);
        Write(chip, 0x23, 0xA1);  // AM, sustained, MULT 1
        std::vector<int16_t> s = Render(chip, 49716);
        // Level over whole cycles of the tone, across one tremolo period.
        double lo = 1e9, hi = 0;
        for (size_t at = 0; at + 452 < s.size(); at += 226) {
            double r = Rms(std::vector<int16_t>(s.begin() + at, s.begin() + at + 452));
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_NEAR(Decibels(hi, lo), k.db, 0.3) << "BD " << int(k.bd);
    }
}

TEST(Opl2Modulation, VibratoBendsThePitchAtSixHertz) {
    for (bool deep : {false, true}) {
        Chip chip;
        Reset(chip);
        Write(chip, 0xBD, deep ? 0x40 : 0x00);
        SineVoice(chip, 0, 896, 4, 1, 0);  // the top F-number bits give the depth
        Write(chip, 0x23, 0x61);  // VIB, sustained, MULT 1
        std::vector<int16_t> s = Render(chip, 49716);
        // The pitch over each 1024-sample vibrato step.
        double lo = 1e9, hi = 0;
        for (size_t at = 0; at + 1024 <= s.size(); at += 1024) {
            double f = Frequency(std::vector<int16_t>(s.begin() + at, s.begin() + at + 1024), NativeRate);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
        double cents = 1200 * log2(hi / lo) / 2;
        EXPECT_NEAR(cents, deep ? 14 : 7, 2.5) << (deep ? "deep" : "shallow");
    }
}

// ---- rhythm ---------------------------------------------------------------------
TEST(Opl2Rhythm, EachDrumSoundsOnItsBit) {
    struct Drum {
        const char* name;
        uint8_t bit;
    };
    const Drum drums[] = {{"bass drum", 0x10}, {"snare", 0x08}, {"tom", 0x04}, {"cymbal", 0x02}, {"hi-hat", 0x01}};
    for (const Drum& d : drums) {
        Chip chip;
        Reset(chip);
        DrumKit(chip);
        std::vector<int16_t> quiet = Render(chip, 2000);
        EXPECT_EQ(Rms(quiet), 0) << d.name;
        Write(chip, 0xBD, uint8_t(0x20 | d.bit));
        EXPECT_GT(Rms(Render(chip, 2000)), 300) << d.name;
        Write(chip, 0xBD, 0x20);
        Render(chip, 20000);
        EXPECT_EQ(Rms(Render(chip, 2000)), 0) << d.name << " after release";
    }
}

TEST(Opl2Rhythm, DrumsComeOutAtDoubleLevel) {
    // The same voice on channel 6: as a melody note, then as the bass drum.
    double level[2];
    for (int rhythm = 0; rhythm < 2; rhythm++) {
        Chip chip;
        Reset(chip);
        SetOperator(chip, ModulatorSlot(6), 0x21, 0x3F, 0x00, 0x0F);
        SetOperator(chip, CarrierSlot(6), 0x21, 0x08, 0xF0, 0x0F);  // 6 dB down: no clipping
        Write(chip, 0xC6, 0x00);
        Tune(chip, 6, 580, 4, !rhythm);
        if (rhythm) Write(chip, 0xBD, 0x30);
        level[rhythm] = Rms(Render(chip, 4520));
    }
    EXPECT_GT(level[0], 1000);
    EXPECT_NEAR(Decibels(level[1], level[0]), 6.02, 0.05);
}

TEST(Opl2Rhythm, HiHatAndSnareAreNoiseTomIsATone) {
    auto drum = [](uint8_t bit) {
        Chip chip;
        Reset(chip);
        DrumKit(chip);
        Write(chip, 0xBD, uint8_t(0x20 | bit));
        return Render(chip, 8192);
    };
    // A tone repeats itself after its period; noise does not. The hi-hat is
    // half a square wave from its phase bits, half noise.
    EXPECT_GT(SelfSimilarity(drum(0x04), 2048), 0.95);
    EXPECT_LT(SelfSimilarity(drum(0x01), 2048), 0.9);
    EXPECT_LT(SelfSimilarity(drum(0x08), 2048), 0.5);
    EXPECT_GT(SelfSimilarity(drum(0x02), 2048), 0.95);  // the cymbal has no noise
}

TEST(Opl2Rhythm, ChannelSevenKeyPlaysHiHatAndSnare) {
    Chip chip;
    Reset(chip);
    SineVoice(chip, 7, 580, 4, 1, 0);
    EXPECT_GT(Rms(Render(chip, 2000)), 1000);
    Write(chip, 0xBD, 0x20);  // rhythm mode, no drum keyed: channel 7 is HH + SD
    // Its key-on still drives both operators, now as hi-hat and snare.
    EXPECT_GT(Rms(Render(chip, 2000)), 0);
    KeyOff(chip, 7, 580, 4);
    Render(chip, 5000);
    EXPECT_EQ(Rms(Render(chip, 2000)), 0);
}

// ---- timers ---------------------------------------------------------------------
TEST(Opl2Timer, DetectionSequence) {
    Chip chip;
    Reset(chip);
    Write(chip, 0x04, 0x60);
    Write(chip, 0x04, 0x80);
    EXPECT_EQ(Status(chip) & 0xE0, 0x00);
    EXPECT_EQ(Status(chip), 0x00);
    Write(chip, 0x02, 0xFF);
    Write(chip, 0x04, 0x21);
    Render(chip, 4);  // 80 us
    EXPECT_EQ(Status(chip), 0xC0);
    Write(chip, 0x04, 0x60);
    Write(chip, 0x04, 0x80);
    EXPECT_EQ(Status(chip), 0x00);
}

TEST(Opl2Timer, OverflowComesAfterItsCounts) {
    struct Case {
        int timer;
        uint8_t preset;
        int samplesPerCount;
    };
    const Case cases[] = {{0, 0xFF, 4}, {0, 0xF0, 4}, {0, 0x00, 4}, {1, 0xFF, 16}, {1, 0x80, 16}};
    for (const Case& k : cases) {
        for (bool sound : {true, false}) {
            Chip chip;
            Reset(chip);
            Write(chip, uint8_t(0x02 + k.timer), k.preset);
            Write(chip, 0x04, uint8_t(k.timer == 0 ? 0x21 : 0x42));  // start it, mask the other
            uint8_t flag = k.timer == 0 ? 0x40 : 0x20;
            int counts = 256 - k.preset;
            int n = 0;
            int16_t x;
            while (!(Status(chip) & flag) && n < 100000) {
                if (sound) Generate(chip, &x, 1);
                else AdvanceTimers(chip, 1);
                n++;
            }
            EXPECT_GT(n, (counts - 1) * k.samplesPerCount) << "timer " << k.timer + 1 << " preset " << int(k.preset);
            EXPECT_LE(n, counts * k.samplesPerCount) << "timer " << k.timer + 1 << " preset " << int(k.preset);
            EXPECT_EQ(Status(chip), 0x80 | flag);
        }
    }
}

TEST(Opl2Timer, MaskedTimerRunsWithoutAFlag) {
    Chip chip;
    Reset(chip);
    Write(chip, 0x02, 0xFF);
    Write(chip, 0x03, 0xFF);
    Write(chip, 0x04, 0x63);  // both started, both masked
    AdvanceTimers(chip, 1000);
    EXPECT_EQ(Status(chip), 0x00);
}

TEST(Opl2Timer, CsmOverflowKeysEveryChannel) {
    Chip chip;
    Reset(chip);
    for (int ch = 0; ch < 9; ch++) {
        SetOperator(chip, ModulatorSlot(ch), 0x20, 0x3F, 0x00, 0x0F);
        SetOperator(chip, CarrierSlot(ch), 0x21, 0x00, 0xF0, 0x04);  // slow release
        KeyOff(chip, ch, uint16_t(400 + 40 * ch), 4);
    }
    Write(chip, 0x08, 0x80);
    Write(chip, 0x02, 0x00);
    Write(chip, 0x04, 0x01);
    std::vector<int16_t> s = Render(chip, 1200);  // the first overflow is 1024 samples on
    EXPECT_EQ(Rms(std::vector<int16_t>(s.begin(), s.begin() + 1000)), 0);
    EXPECT_GT(Rms(std::vector<int16_t>(s.begin() + 1030, s.end())), 3000);
}

// ---- reset ----------------------------------------------------------------------
TEST(Opl2Reset, SilentAfterReset) {
    Chip chip;
    Reset(chip);
    EXPECT_EQ(Rms(Render(chip, 1000)), 0);
    for (int ch = 0; ch < 9; ch++) SineVoice(chip, ch, 580, 4, 1, 0);
    Write(chip, 0xBD, 0x3F);
    Write(chip, 0x02, 0xFF);
    Write(chip, 0x04, 0x01);
    EXPECT_GT(Rms(Render(chip, 1000)), 1000);
    Reset(chip);
    EXPECT_EQ(Status(chip), 0);
    std::vector<int16_t> s = Render(chip, 49716);
    for (size_t i = 0; i < s.size(); i++) ASSERT_EQ(s[i], 0) << "sample " << i;
    EXPECT_EQ(Status(chip), 0);  // timers stopped too
}

TEST(Opl2Mix, NineLoudChannelsClipInsteadOfWrapping) {
    Chip chip;
    Reset(chip);
    for (int ch = 0; ch < 9; ch++) SineVoice(chip, ch, 512, 1, 1, 0);
    std::vector<int16_t> s = Render(chip, 1024);
    EXPECT_EQ(s[256], 32767);
    EXPECT_EQ(s[768], -32768);
}

// ---- resampling -----------------------------------------------------------------
TEST(Opl2Resampler, KeepsPitchAndLevel) {
    for (uint32_t rate : {44100u, 48000u, 22050u, 96000u}) {
        Chip native, resampled;
        Reset(native);
        Reset(resampled);
        SineVoice(native, 0, 580, 4, 1, 0);
        SineVoice(resampled, 0, 580, 4, 1, 0);
        Resampler r;
        Reset(r, rate);
        std::vector<int16_t> out(rate * 2);
        Generate(resampled, r, out.data(), out.size());
        out.erase(out.begin(), out.begin() + 100);  // the filter's start-up
        EXPECT_NEAR(Frequency(out, rate), ChipHz(580, 4, 1), 0.05) << rate;
        EXPECT_NEAR(Decibels(Rms(Render(native, 49716)), Rms(out)), 0.0, 0.05) << rate;
    }
}

TEST(Opl2Resampler, ConsumesTheExactClockRatio) {
    Chip chip;
    Reset(chip);
    Resampler r;
    Reset(r, 44100);
    std::vector<int16_t> out(44100);
    for (int second = 0; second < 10; second++) Generate(chip, r, out.data(), out.size());
    // Ten seconds are 10 * 3,579,545 / 72 chip samples, to the sample.
    EXPECT_EQ(chip.sampleCount, 10u * MasterClockHz / ClocksPerSample);
}

TEST(Opl2Resampler, FiltersWhatTheLowerRateCannotCarry) {
    // A 15 kHz tone passes; a 23 kHz one, above 44.1 kHz's Nyquist frequency,
    // must not fold back as a 21 kHz whistle.
    struct Case {
        double hz;
        bool passes;
    };
    for (const Case& k : {Case{15000, true}, Case{23000, false}}) {
        Chip chip;
        Reset(chip);
        uint16_t fnum = uint16_t(lround(k.hz * (1 << 20) / NativeRate / 128 / 4));  // block 7, MULT 4
        SineVoice(chip, 0, fnum, 7, 4, 0);
        double hz = ChipHz(fnum, 7, 4);
        Resampler r;
        Reset(r, 44100);
        std::vector<int16_t> out(44100);
        Generate(chip, r, out.data(), out.size());
        out.erase(out.begin(), out.begin() + 200);
        double heard = Amplitude(out, 44100, k.passes ? hz : 44100 - hz);
        if (k.passes) EXPECT_NEAR(heard, 4090, 100) << k.hz;
        else EXPECT_LT(heard, 1.0) << k.hz;  // below -72 dB
    }
}

}  // namespace
