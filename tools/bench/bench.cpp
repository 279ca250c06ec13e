// BENCH.EXE: times one frame of each retrace-paced loop of both programs, and one
// tick of the replay kit, with the PIT; writes BENCH.TXT, a line per workload with
// microseconds and the share of a 70 Hz frame (or the frames a whole call lasted).
#include "base/screen.h"
#include "assets/layout.h"
#include "display/toolkit.h"
#include "platform/console.h"
#include "platform/pc.h"
#include "replay/music.h"
#include "tools/bench/clock.h"
#include "tools/bench/workloads.h"

// The handler the timer-tick hook calls (the DOS platform's, see platform/dos):
// the kit's tick once MusicStart has hooked it.
extern "C" void (*pc_timer_handler)();

namespace {
using namespace bench;

const uint32_t FrameMicroseconds = base::FrameMicroseconds;  // 70.086 Hz, the 400-line modes
const uint32_t TickMicroseconds = 54925;   // 65536 PIT counts
const uint8_t NameColumns = 46;
const uint16_t OverheadRuns = 100;
const uint16_t TickRuns = 73;              // four seconds of song, rows with notes among them
const uint16_t SpinTicks = 36;

con::TextFile Out;
char Line[96];
uint8_t LineLength;

void Put(char c) {
    if (LineLength < sizeof Line - 1) Line[LineLength++] = c;
}
void Put(const char* s) {
    while (*s) Put(*s++);
}
void PutNumber(uint32_t v, uint8_t width) {
    char digits[10];
    uint8_t n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (uint8_t i = n; i < width; i++) Put(' ');
    while (n) Put(digits[--n]);
}
// v / 10 with one decimal.
void PutTenths(uint32_t tenths, uint8_t width) {
    PutNumber(tenths / 10, uint8_t(width > 2 ? width - 2 : 1));
    Put('.');
    Put(char('0' + tenths % 10));
}
void PutName(const char* name) {
    Put(name);
    while (LineLength < NameColumns) Put(' ');
}
void EndLine() {
    Line[LineLength] = 0;
    con::FileWrite(Out, Line);
    con::FileWriteLn(Out);
    LineLength = 0;
}

// Microseconds, then us / unit in tenths, rounded, with the unit's name after it;
// split so that 32 bits hold it for spans up to an hour.
void PutMicroseconds(uint32_t us, uint32_t unit, uint16_t scale, const char* name) {
    PutNumber(us, 9);
    Put(" us ");
    uint32_t tenths = us / unit * scale * 10 + ((us % unit) * scale * 10 + unit / 2) / unit;
    PutTenths(tenths, 7);
    Put(name);
}

void ReportFrame(const char* name, uint32_t us) {
    PutName(name);
    PutMicroseconds(us, FrameMicroseconds, 100, " % of a frame");
    EndLine();
}

uint32_t Overhead;  // counts two reads of the clock cost by themselves

uint32_t Spent(uint32_t from) {
    uint32_t spent = Now() - from;
    return spent > Overhead ? spent - Overhead : 0;
}

uint32_t Measure(const Workload& w) {
    w.setup(0);
    uint32_t total = 0;
    for (uint16_t i = 0; i < w.runs; i++) {
        w.prepare(i);
        uint32_t from = Now();
        w.body(i);
        total += Spent(from);
    }
    return total / w.runs;
}

void EmptyBody(uint16_t) {}

void MeasureOverhead() {
    uint32_t total = 0;
    for (uint16_t i = 0; i < OverheadRuns; i++) {
        uint32_t from = Now();
        EmptyBody(i);
        total += Now() - from;
    }
    Overhead = total / OverheadRuns;
}

void RunWorkloads() {
    uint32_t counts[32];
    for (uint8_t n = 0; n < WorkloadCount && n < 32; n++) {
        const Workload& w = Workloads[n];
        counts[n] = Measure(w);
        if (w.baseline >= 0 && counts[n] > counts[uint8_t(w.baseline)]) counts[n] -= counts[uint8_t(w.baseline)];
        uint32_t us = Microseconds(counts[n]);
        PutName(w.name);
        if (w.report == PerFrame) PutMicroseconds(us, FrameMicroseconds, 100, " % of a frame");
        else PutMicroseconds(us, FrameMicroseconds, 1, " frames");
        EndLine();
    }
    LeaveGraphics();
}

// ---- the replay kit's tick ----
void WaitTickEdge() {
    uint16_t t = pc::PeekW(pc::Far(0x40, 0x6C));
    while (pc::PeekW(pc::Far(0x40, 0x6C)) == t) {
    }
}

volatile uint32_t Spins;

// Loop passes in SpinTicks ticks: what is left of the processor besides the ticks.
uint32_t SpinAcrossTicks() {
    WaitTickEdge();
    uint16_t from = pc::PeekW(pc::Far(0x40, 0x6C));
    Spins = 0;
    while (uint16_t(pc::PeekW(pc::Far(0x40, 0x6C)) - from) < SpinTicks) Spins = Spins + 1;
    return Spins;
}

// Counts a tick takes out of a loop that does nothing else: (a - b) / a of a tick.
uint32_t StolenCounts(uint32_t alone, uint32_t withMusic) {
    if (withMusic >= alone) return 0;
    uint32_t lost = alone - withMusic;
    while (lost > 0xFFFF) {
        lost >>= 1;
        alone >>= 1;
    }
    return lost * CountsPerTick / alone;
}

void RunReplayTick() {
    uint32_t alone = SpinAcrossTicks();
    MusicStart(pc::DataAt(layout::apply::GroupSong), 0);
    uint32_t withMusic = SpinAcrossTicks();
    void (*tick)() = pc_timer_handler;

    // The handler alone, tick after tick with the hook out, so that every tick of
    // a row is among them (with the hook in, calls made just after its tick would
    // all fall on the same tick of the row); each call between two reads of the
    // clock with interrupts off.
    pc::UnhookTimerTick();
    uint32_t total = 0, worst = 0;
    for (uint16_t i = 0; i < TickRuns && tick; i++) {
        uint16_t flags = DisableInterrupts();
        uint32_t from = Now();
        tick();
        uint32_t spent = Spent(from);
        RestoreInterrupts(flags);
        total += spent;
        if (spent > worst) worst = spent;
    }
    MusicStop();
    MusicRelease();

    if (tick) {
        ReportFrame("replay tick handler, mean", Microseconds(total / TickRuns));
        ReportFrame("replay tick handler, slowest", Microseconds(worst));
    } else {
        PutName("replay tick handler");
        Put("not hooked by MusicStart");
        EndLine();
    }
    uint32_t stolen = Microseconds(StolenCounts(alone, withMusic));
    ReportFrame("replay tick via INT 1Ch, mean", stolen);
    PutName("  the same, share of the processor");
    PutMicroseconds(stolen, TickMicroseconds, 100, " % of the time");
    EndLine();
}
}  // namespace

void ProgramMain() {
    con::Init();
    StartClock();
    if (uint16_t error = con::FileCreate(Out, "BENCH.TXT")) con::IoError(error);
    MeasureOverhead();
    PutName("clock read pair (taken off every figure)");
    PutNumber(Microseconds(Overhead), 9);
    Put(" us");
    EndLine();
    RunWorkloads();
    RunReplayTick();
    con::FileClose(Out);
}
