// Virtual time. Nothing runs on its own: the clock moves when the program polls
// (a read of 3DAh, a key test) straight to the next event - a retrace edge, the
// end of a retrace, a timer tick or a scheduled event - and runs what is due, in
// time order, on the program's own thread. A busy program therefore costs nothing
// and every run is the same.
#include <queue>
#include <vector>
#include "base/screen.h"
#include "platform/host/bios/timer_tick.h"
#include "platform/host/hardware/clock.h"
#include "platform/host/hardware/vga_latch.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"

namespace host {

namespace {
// A frame of the 400-line modes: 449 lines of which the vertical sync pulse
// (input status bit 3) takes 2.
const uint64_t ClockMilliHz = 1193182000;  // PitHz in thousandths
const uint64_t FrameMilliHz = base::FrameMilliHz;
const uint64_t RetraceClocks = 76;
const uint64_t TickClocks = 65536;         // the PIT's channel 0 at its slowest

struct Scheduled {
    uint64_t time, seq;
    std::function<void()> fn;
};
struct Later {
    bool operator()(const Scheduled& a, const Scheduled& b) const {
        return a.time != b.time ? a.time > b.time : a.seq > b.seq;
    }
};

uint64_t Clock;          // PIT clocks since reset
uint64_t Retraces;       // leading edges run so far
uint64_t Ticks;          // timer ticks run so far
uint64_t Seq;
std::priority_queue<Scheduled, std::vector<Scheduled>, Later> Queue;
std::vector<std::function<void()>> RetraceListeners;

uint64_t LastEdgeAtOrBefore(uint64_t t) {
    uint64_t k = t * FrameMilliHz / ClockMilliHz;
    while (FrameStart(k + 1) <= t) k++;
    while (k > 0 && FrameStart(k) > t) k--;
    return k;
}

// Runs everything due at or before the clock, earliest first.
void RunDue() {
    for (;;) {
        uint64_t edge = FrameStart(Retraces + 1);
        uint64_t tick = (Ticks + 1) * TickClocks;
        uint64_t queued = Queue.empty() ? UINT64_MAX : Queue.top().time;
        uint64_t first = std::min(edge, std::min(tick, queued));
        if (first > Clock) return;
        TakeVgaLatches(first);
        if (edge == first) {
            Retraces++;
            for (size_t i = 0; i < RetraceListeners.size(); i++) RetraceListeners[i]();
            uint64_t limit = Options().maxFrames;
            if (limit != 0 && Retraces >= limit) throw FramesExhausted{};
        } else if (tick == first) {
            Ticks++;
            TimerTick();
        } else {
            std::function<void()> fn = Queue.top().fn;
            Queue.pop();
            fn();
        }
    }
}

uint64_t NextEventAfter(uint64_t t, bool shortOfEdge) {
    uint64_t k = LastEdgeAtOrBefore(t);
    uint64_t edge = FrameStart(k + 1);
    // A key test closes in on a leading edge by halves: a program that tests the
    // keys a few times a frame still meets the edge in its WaitRetrace, as it
    // would on a real PC, and one that only tests keys gets there in a few dozen.
    if (shortOfEdge) edge = t + std::max<uint64_t>(1, (edge - t) / 2);
    uint64_t next = edge;
    if (k > 0 && FrameStart(k) + RetraceClocks > t) next = std::min(next, FrameStart(k) + RetraceClocks);
    next = std::min(next, (t / TickClocks + 1) * TickClocks);
    if (!Queue.empty()) next = std::min(next, std::max(Queue.top().time, t + 1));
    return next;
}
}  // namespace

uint64_t FrameStart(uint64_t frame) { return frame * ClockMilliHz / FrameMilliHz; }

bool InVerticalRetrace(uint64_t t) {
    uint64_t k = LastEdgeAtOrBefore(t);
    return k > 0 && t < FrameStart(k) + RetraceClocks;
}

void ResetClock() {
    Clock = Retraces = Ticks = Seq = 0;
    Queue = {};
    RetraceListeners.clear();
}

void BusCycle() { Clock++; }

void IdleToNextEvent() {
    RunDue();
    Clock = NextEventAfter(Clock, false);
    RunDue();
}

void IdleForKey() {
    RunDue();
    Clock = NextEventAfter(Clock, true);
    RunDue();
}

void RunDueEvents() { RunDue(); }

void AtTime(uint64_t time, std::function<void()> fn) { Queue.push(Scheduled{time, Seq++, std::move(fn)}); }

uint64_t Now() { return Clock; }
uint64_t RetraceCount() { return Retraces; }

void At(uint64_t frame, std::function<void()> fn) { AtTime(FrameStart(frame), std::move(fn)); }

void OnRetrace(std::function<void()> fn) { RetraceListeners.push_back(std::move(fn)); }

void AdvanceFrames(uint64_t frames) {
    RunDue();
    uint64_t target = FrameStart(LastEdgeAtOrBefore(Clock) + frames);
    while (Clock < target) {
        Clock = std::min(target, NextEventAfter(Clock, false));
        RunDue();
    }
}

void AdvanceTicks(uint64_t ticks) {
    RunDue();
    uint64_t target = (Clock / TickClocks + ticks) * TickClocks;
    while (Clock < target) {
        Clock = std::min(target, NextEventAfter(Clock, false));
        RunDue();
    }
}

}  // namespace host
