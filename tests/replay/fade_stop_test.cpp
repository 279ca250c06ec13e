// Fade-out and stop, as the OPL2 sees them.
#include <gtest/gtest.h>
#include "platform/host/machine.h"
#include "platform/pc.h"
#include "replay/music.h"
#include "replay/music_state.h"
#include "tests/replay/modules.h"

using namespace replaytest;

namespace {

const uint8_t Operators[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

// Nine held notes, loud; channel 9 additive, so both its operators sound.
Module Chord() {
    Module m;
    m.Instrument(1, 0x00);
    m.Instrument(2, 0x08, 1);
    m.Orders({0});
    for (uint8_t ch = 0; ch < 9; ch++) {
        m.Cell(0, 0, ch, hsc::NoteInstrument, ch == 8 ? 2 : 1);
        m.Cell(0, 1, ch, uint8_t(3 * 12 + 1 + ch * 2));
    }
    return m;
}

TEST(FadeOut, CarrierLevelsRiseToSilenceInAboutASecond) {
    Start(Chord().bytes);
    host::AdvanceTicks(10);
    size_t from = host::OplWrites().size();
    uint64_t start = host::Now();
    MusicFadeOut();
    host::AdvanceTicks(40);
    auto& writes = host::OplWrites();
    for (int ch = 0; ch < 9; ch++) {
        int last = -1;
        uint64_t silentAt = 0;
        for (size_t i = from; i < writes.size(); i++) {
            if (writes[i].reg != 0x43 + Operators[ch]) continue;
            int a = writes[i].value & 0x3F;
            EXPECT_GE(a, last) << "channel " << ch + 1 << ": the carrier got louder during the fade";
            last = a;
            if (a == 0x3F && !silentAt) silentAt = writes[i].time;
        }
        ASSERT_EQ(last, 0x3F) << "channel " << ch + 1 << " never silent";
        double seconds = double(silentAt - start) / host::PitHz;
        EXPECT_GT(seconds, 0.6) << "channel " << ch + 1;
        EXPECT_LT(seconds, 1.2) << "channel " << ch + 1;
    }
    // The additive channel's modulator fades with it.
    int modulator = -1;
    for (size_t i = from; i < writes.size(); i++)
        if (writes[i].reg == 0x40 + Operators[8]) modulator = writes[i].value & 0x3F;
    EXPECT_EQ(modulator, 0x3F);
    EXPECT_EQ(State()[StateFade], 63);
    EXPECT_EQ(State()[StatePlaying], 1) << "a faded song plays on until stopped";
}

TEST(FadeOut, BarsFadeWithTheSong) {
    Module m = Chord();
    m.Cell(0, 30, 0, 3 * 12 + 1);
    Start(m.bytes);
    host::AdvanceTicks(20);
    MusicFadeOut();
    host::AdvanceTicks(40);  // the fade is long over when row 30 plays at tick 60
    auto s = State();
    EXPECT_EQ(s[StateLevels + 0], 0) << "a note at full attenuation reads level 0";
}

void ExpectSilenced(size_t from) {
    auto& writes = host::OplWrites();
    for (int ch = 0; ch < 9; ch++) {
        bool keyOff = false, carrier = false, modulator = false;
        for (size_t i = from; i < writes.size(); i++) {
            if (writes[i].reg == 0xB0 + ch) keyOff = !(writes[i].value & 0x20);
            if (writes[i].reg == 0x43 + Operators[ch]) carrier = (writes[i].value & 0x3F) == 0x3F;
            if (writes[i].reg == 0x40 + Operators[ch]) modulator = (writes[i].value & 0x3F) == 0x3F;
        }
        EXPECT_TRUE(keyOff) << "channel " << ch + 1;
        EXPECT_TRUE(carrier) << "channel " << ch + 1;
        EXPECT_TRUE(modulator) << "channel " << ch + 1;
    }
}

TEST(Stop, KeysOffSilencesAndUnhooks) {
    Start(Chord().bytes);
    EXPECT_TRUE(host::TimerHooked());
    host::AdvanceTicks(5);
    size_t from = host::OplWrites().size();
    MusicStop();
    EXPECT_FALSE(host::TimerHooked());
    ExpectSilenced(from);
    EXPECT_EQ(State()[StatePlaying], 0);
    size_t after = host::OplWrites().size();
    host::AdvanceTicks(30);
    EXPECT_EQ(host::OplWrites().size(), after) << "nothing reaches the chip after the stop";
    MusicStop();  // a second stop (the exit hook's) does nothing
    EXPECT_EQ(host::OplWrites().size(), after);
    MusicRelease();
    EXPECT_EQ(host::OplWrites().size(), after);
}

TEST(Stop, TheExitHookStopsTheSong) {
    Start(Chord().bytes);
    host::AdvanceTicks(5);
    size_t from = host::OplWrites().size();
    try {
        pc::Exit(3);
    } catch (const host::ProgramExit&) {
    }
    EXPECT_FALSE(host::TimerHookLeftAtExit());
    ExpectSilenced(from);
}

TEST(Start, FindsTheChipAndWritesItsRegistersWithTheCardsDelays) {
    Module m = Chord();
    host::Reset(host::MachineOptions{}, m.bytes.data(), uint32_t(m.bytes.size()));
    host::TracePorts(true);
    MusicStart(pc::DataBlock(), 0);
    host::TracePorts(false);
    EXPECT_EQ(State()[StateChip], 1);
    auto& trace = host::PortTrace();
    // Every data write is preceded by the index and 6 status reads, and
    // followed by 35 status reads before the next index.
    int checked = 0;
    for (size_t i = 0; i < trace.size(); i++) {
        if (!(trace[i].write && trace[i].port == 0x389)) continue;
        ASSERT_GE(i, 7u);
        EXPECT_TRUE(trace[i - 7].write && trace[i - 7].port == 0x388);
        for (size_t k = i - 6; k < i; k++) EXPECT_TRUE(!trace[k].write && trace[k].port == 0x388);
        if (i + 36 < trace.size()) {
            for (size_t k = i + 1; k <= i + 35; k++) ASSERT_TRUE(!trace[k].write && trace[k].port == 0x388);
        }
        checked++;
    }
    EXPECT_GT(checked, 245) << "the reset writes every register";
    host::PortTrace().clear();
}

}  // namespace
