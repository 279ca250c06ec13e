// Virtual time: retrace edges, the end of a retrace, timer ticks, and polls that
// move straight to the next of them.
#include <gtest/gtest.h>
#include "tests/common/fresh_pc.h"

namespace {

// Drives a simulated PC through its ports, interrupts and hooks and checks what happens at which
// virtual time. Ordinary work costs no time, so each test starts from FreshPc and then moves the
// clock by frames, ticks, port accesses or a wait. host::Now() counts PIT clocks of about 0.84 us,
// which makes a frame roughly 17,000 of them. Scheduled events, OPL timer flags and rendered sound
// all hang on that one clock. HookRuns is shared through CountTick, so a test that counts ticks
// must zero it first.
int HookRuns;
void CountTick() { HookRuns++; }

TEST(Retrace, WaitReturnsAtALeadingEdge) {
    FreshPc();
    WaitRetrace();
    EXPECT_EQ(host::RetraceCount(), 1u);
    uint64_t edge = host::FrameStart(1);
    EXPECT_GE(host::Now(), edge);
    WaitRetrace();
    EXPECT_EQ(host::RetraceCount(), 2u);
    EXPECT_NEAR(double(host::Now() - edge), host::PitHz / host::FrameHz, 100.0);
}

TEST(Retrace, AWaitFromInsideARetraceTakesTheNextOne) {
    FreshPc();
    host::AdvanceFrames(1);            // right at the leading edge of retrace 1
    EXPECT_EQ(host::Now(), host::FrameStart(1));
    // The wait has to let retrace 1 end before it looks for an edge; accepting the bit already set
    // would leave the count at 1.
    WaitRetrace();
    EXPECT_EQ(host::RetraceCount(), 2u);
    EXPECT_LT(host::Now() - host::FrameStart(2), 100u);
}

TEST(Retrace, StatusIsSetForAShortPartOfTheFrameOnly) {
    FreshPc();
    int set = 0, reads = 0;
    while (host::RetraceCount() < 10) {
        set += (pc::In(0x3DA) & 8) ? 1 : 0;
        reads++;
    }
    // Each read moves to the next event: the edge, the end of the retrace, a tick.
    EXPECT_EQ(host::RetraceStatusReads(), uint64_t(reads));
    EXPECT_GE(set, 9);
    // Ten frames hold 10 edges, 10 retrace ends and about 3 ticks, so some 23 reads are enough;
    // polling in small steps would need far more than 40.
    EXPECT_LE(reads, 40);
}

TEST(Retrace, AKeyTestEachFrameDoesNotCostAFrame) {
    FreshPc();
    for (int pass = 0; pass < 140; pass++) {
        WaitRetrace();
        for (int test = 0; test < 5; test++) Call(0x16, 0x0100);
    }
    EXPECT_EQ(host::RetraceCount(), 140u);
}

TEST(Timer, TicksRunTheHook18TimesASecond) {
    FreshPc();
    HookRuns = 0;
    pc::HookTimerTick(CountTick);
    host::AdvanceFrames(70 * 10);
    // 700 frames last about 9.99 s, and 9.99 * 18.2 gives 182 ticks.
    EXPECT_NEAR(HookRuns, 182, 1);
    int runs = HookRuns;
    pc::UnhookTimerTick();
    host::AdvanceTicks(5);
    EXPECT_EQ(HookRuns, runs);
    EXPECT_EQ(pc::PeekW(pc::Far(0x40, 0x6C)), runs + 5);  // the BIOS tick count runs on
}

TEST(Timer, ABusyProgramCostsNoTimeButPortAccessesDo) {
    FreshPc();
    uint64_t t = host::Now();
    for (int i = 0; i < 1000; i++) pc::PokeB(pc::Far(0xB800, 0), uint8_t(i));
    EXPECT_EQ(host::Now(), t);
    for (int i = 0; i < 100; i++) pc::In(0x388);
    EXPECT_EQ(host::Now(), t + 100);  // about a microsecond each, as on the ISA bus
}

TEST(Schedule, EventsRunAtTheirFrameInOrder) {
    FreshPc();
    std::vector<int> seen;
    // Queued first but due last; the recorded 3 also shows that a retrace is counted before its
    // events run.
    host::At(3, [&] { seen.push_back(int(host::RetraceCount())); });
    host::At(2, [&] { seen.push_back(20); });
    host::At(2, [&] { seen.push_back(21); });
    host::AdvanceFrames(2);
    EXPECT_EQ(seen, (std::vector<int>{20, 21}));
    host::AdvanceFrames(1);
    EXPECT_EQ(seen, (std::vector<int>{20, 21, 3}));
}

TEST(Opl, TimerDetectionSeesTheTimerFlags) {
    FreshPc();
    auto reg = [](uint8_t r, uint8_t v) {
        pc::Out(0x388, r);
        pc::Out(0x389, v);
    };
    reg(0x04, 0x60);
    reg(0x04, 0x80);
    EXPECT_EQ(pc::In(0x388) & 0xE0, 0x00);
    reg(0x02, 0xFF);
    reg(0x04, 0x21);
    EXPECT_EQ(pc::In(0x388) & 0xE0, 0x00);  // not yet: 80 us to go
    // A hundred reads take about 84 us, just past the 80 us timer 1 needs to count from FFh to its
    // overflow.
    for (int i = 0; i < 100; i++) pc::In(0x388);
    EXPECT_EQ(pc::In(0x388) & 0xE0, 0xC0);
    reg(0x04, 0x60);
    reg(0x04, 0x80);
    EXPECT_EQ(pc::In(0x388) & 0xE0, 0x00);
    ASSERT_EQ(host::OplWrites().size(), 6u);
    EXPECT_EQ(host::OplWrites()[2].reg, 0x02);
    EXPECT_EQ(host::OplWrites()[2].value, 0xFF);
}

TEST(Opl, SoundComesAtTheAskedRateForTheTimePassed) {
    FreshPc();
    host::AdvanceFrames(70);
    std::vector<int16_t> s;
    host::RenderSound(s, 44100);
    EXPECT_NEAR(double(s.size()), 44100.0 * double(host::Now()) / host::PitHz, 2.0);
    size_t first = s.size();
    host::AdvanceFrames(70);
    // The vector is not cleared first: the call replaces its contents, so the two sizes add up to
    // the whole time.
    host::RenderSound(s, 44100);  // only what is new
    EXPECT_NEAR(double(first + s.size()), 44100.0 * double(host::Now()) / host::PitHz, 2.0);
}

TEST(Exit, RunsTheExitHooksLastFirstAndTakesTheHooksOut) {
    FreshPc();
    // Static, so the lambdas can use it without a capture.
    static std::vector<int> order;
    order.clear();
    pc::AtExit([] { order.push_back(1); });
    pc::AtExit([] { order.push_back(2); });
    pc::HookTimerTick(CountTick);
    try {
        pc::Exit(3);
        FAIL();
    } catch (const host::ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(host::ExitCode(), 3);
    EXPECT_TRUE(host::TimerHookLeftAtExit());
    EXPECT_FALSE(host::TimerHooked());
}

}  // namespace

namespace {

TEST(Opl, ANoteWrittenToThePortsIsHeard) {
    FreshPc();
    // B0h goes last because its bit 5 keys the note, when the voice is already set. F-number 241h
    // (577) in block 4 is A4.
    const uint8_t regs[][2] = {{0x20, 0x01}, {0x40, 0x10}, {0x60, 0xF0}, {0x80, 0x77}, {0x23, 0x01},
                               {0x43, 0x00}, {0x63, 0xF0}, {0x83, 0x77}, {0xA0, 0x41}, {0xB0, 0x32}};
    std::vector<int16_t> s;
    host::AdvanceFrames(7);
    for (auto& r : regs) {
        pc::Out(0x388, r[0]);
        pc::Out(0x389, r[1]);
    }
    host::AdvanceFrames(14);
    host::RenderSound(s, 44100);
    // Samples up to the edge of frame 7, where the writes begin: about 4404. Sound is rendered
    // only once, at the end, so each write must keep its own time.
    size_t before = size_t(44100 * double(host::FrameStart(7)) / host::PitHz);
    ASSERT_GT(s.size(), before + 4410);
    int early = 0, late = 0;
    for (size_t i = 0; i < before; i++) early = std::max(early, std::abs(int(s[i])));
    for (size_t i = before + 100; i < s.size(); i++) late = std::max(late, std::abs(int(s[i])));
    EXPECT_EQ(early, 0);   // silence until the key-on, at its time
    EXPECT_GT(late, 1000);
}

}  // namespace
