// The AdLib card at 388h/389h: the index and data ports, the two timers as the
// chip's detection routine sees them (on virtual time), and the sound, made by
// our OPL2 chip emulator from the writes in time order when a frontend asks.
#include <algorithm>
#include <new>
#include <vector>
#include "platform/host/hardware/opl2.h"
#include "platform/host/hardware/opl2_ports.h"
#include "platform/host/machine.h"

namespace host {

namespace {
uint8_t Index;
std::vector<OplWrite> Writes;

// The timers as a program sees them, at once on virtual time: a chip of their
// own that only counts time, since the sound chip runs behind, when a frontend
// asks for sound.
opl2::Chip TimerChip;
uint64_t TimerSamples;  // native samples the timer chip has counted

void CatchUpTimers() {
    uint64_t due = Now() * opl2::MasterClockHz / (uint64_t(PitHz) * opl2::ClocksPerSample);
    if (due > TimerSamples) opl2::AdvanceTimers(TimerChip, size_t(due - TimerSamples));
    TimerSamples = due;
}

// The sound side: the writes reach the chip in time order, each when the
// output has come up to its time, and the chip's output is resampled to the
// asked rate by the chip emulator's band-limited resampler.
struct Sound {
    opl2::Chip chip;
    opl2::Resampler resampler;
    size_t applied = 0;  // writes already given to the chip
    uint64_t out = 0;    // output samples made so far
    int rate = 0;
};
Sound S;

void MakeSamples(std::vector<int16_t>& out, uint64_t count) {
    size_t at = out.size();
    out.resize(at + size_t(count));
    opl2::Generate(S.chip, S.resampler, out.data() + at, size_t(count));
    S.out += count;
}
}  // namespace

std::vector<OplWrite>& OplWrites() { return Writes; }

void ResetOpl() {
    Index = 0;
    Writes.clear();
    opl2::Reset(TimerChip);
    TimerSamples = 0;
    S.~Sound();
    new (&S) Sound();
    opl2::Reset(S.chip);
}

void RenderSound(std::vector<int16_t>& out, int rate) {
    out.clear();
    auto at = [rate](uint64_t time) { return time * uint64_t(rate) / uint64_t(PitHz); };
    if (S.rate != rate) {  // the first call starts at reset, a new rate from here
        if (S.rate != 0) S.out = at(Now());
        S.rate = rate;
        opl2::Reset(S.resampler, uint32_t(rate));
    }
    const uint64_t target = at(Now());
    for (;;) {
        while (S.applied < Writes.size() && at(Writes[S.applied].time) <= S.out) {
            opl2::Write(S.chip, Writes[S.applied].reg, Writes[S.applied].value);
            S.applied++;
        }
        uint64_t until = target;
        if (S.applied < Writes.size()) until = std::min(until, at(Writes[S.applied].time));
        if (until <= S.out) break;
        MakeSamples(out, until - S.out);
    }
}

uint8_t OplIn(uint16_t port, bool& handled) {
    handled = true;
    if (port == 0x388) {
        CatchUpTimers();
        return opl2::Status(TimerChip);
    }
    if (port == 0x389) return 0xFF;  // the data port reads nothing
    handled = false;
    return 0xFF;
}

bool OplOut(uint16_t port, uint8_t value) {
    if (port == 0x388) {
        Index = value;
        return true;
    }
    if (port != 0x389) return false;
    Writes.push_back(OplWrite{Now(), Index, value});
    if (Index >= 0x02 && Index <= 0x04) {  // the timers' presets and control
        CatchUpTimers();
        opl2::Write(TimerChip, Index, value);
    }
    return true;
}

}  // namespace host
