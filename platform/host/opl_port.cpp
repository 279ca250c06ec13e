// The AdLib card at 388h/389h: the index and data ports, the two timers as the
// chip's detection routine sees them (on virtual time), and the sound, made by
// our OPL2 chip emulator from the writes in time order when a frontend asks.
#include <new>
#include <string.h>
#include <vector>
#include "platform/host/internal.h"

#if __has_include("platform/host/opl2.h")
#include "platform/host/opl2.h"
#define HOST_HAS_OPL2_CHIP 1
#endif

namespace host {

namespace {
const uint32_t ChipRate = 49716;  // the chip's own sample rate: 14.318 MHz / 288

uint8_t Index;
std::vector<OplWrite> Writes;

// Timers: 1 counts in 80 us steps, 2 in 320 us steps, from the preset to 256.
uint8_t TimerPreset[2];
bool TimerRunning[2], TimerMasked[2], TimerFlag[2];
uint64_t TimerStart[2];
const double TimerStep[2] = {80e-6, 320e-6};

void UpdateTimerFlags() {
    for (int t = 0; t < 2; t++) {
        if (!TimerRunning[t] || TimerMasked[t] || TimerFlag[t]) continue;
        uint64_t period = uint64_t((256 - TimerPreset[t]) * TimerStep[t] * PitHz);
        if (Now() - TimerStart[t] >= period) TimerFlag[t] = true;
    }
}

void TimerControl(uint8_t v) {
    if (v & 0x80) {  // IRQ reset: clears the flags, nothing else
        TimerFlag[0] = TimerFlag[1] = false;
        return;
    }
    UpdateTimerFlags();
    TimerMasked[0] = v & 0x40;
    TimerMasked[1] = v & 0x20;
    for (int t = 0; t < 2; t++) {
        bool start = v & (1 << t);
        if (start && !TimerRunning[t]) TimerStart[t] = Now();
        TimerRunning[t] = start;
    }
}

// The sound side: writes are applied in time order as the samples are made.
struct Sound {
#ifdef HOST_HAS_OPL2_CHIP
    opl2::Chip chip;
#endif
    size_t applied = 0;            // writes already given to the chip
    uint64_t made = 0;             // chip samples made so far
    std::vector<int16_t> pending;  // chip samples not yet resampled; pending[0] is sample `base`
    uint64_t base = 0;
    uint64_t out = 0;              // output samples made so far
    int rate = 0;
};
Sound S;

void MakeChipSamples(uint64_t upTo) {
    while (S.made < upTo) {
        while (S.applied < Writes.size() && Writes[S.applied].time * ChipRate / uint64_t(PitHz) <= S.made) {
#ifdef HOST_HAS_OPL2_CHIP
            opl2::Write(S.chip, Writes[S.applied].reg, Writes[S.applied].value);
#endif
            S.applied++;
        }
        uint64_t until = upTo;
        if (S.applied < Writes.size()) {
            uint64_t at = Writes[S.applied].time * ChipRate / uint64_t(PitHz);
            if (at < until) until = at;
        }
        size_t n = size_t(until - S.made);
        size_t at = S.pending.size();
        S.pending.resize(at + n);
#ifdef HOST_HAS_OPL2_CHIP
        opl2::Generate(S.chip, S.pending.data() + at, n);
#else
        memset(S.pending.data() + at, 0, n * sizeof(int16_t));
#endif
        S.made = until;
    }
}
}  // namespace

std::vector<OplWrite>& OplWrites() { return Writes; }

void ResetOpl() {
    Index = 0;
    Writes.clear();
    memset(TimerPreset, 0, sizeof TimerPreset);
    for (int t = 0; t < 2; t++) TimerRunning[t] = TimerMasked[t] = TimerFlag[t] = false;
    S.~Sound();
    new (&S) Sound();
#ifdef HOST_HAS_OPL2_CHIP
    opl2::Reset(S.chip);
#endif
}

bool HasOplChip() {
#ifdef HOST_HAS_OPL2_CHIP
    return true;
#else
    return false;
#endif
}

// Linear interpolation between the chip's samples, keeping the phase from call
// to call so that a frontend can ask for every frame's sound.
void RenderSound(std::vector<int16_t>& out, int rate) {
    out.clear();
    if (S.rate != rate) {  // a new rate starts from here
        S.rate = rate;
        S.out = S.made * uint64_t(rate) / ChipRate;
    }
    MakeChipSamples(Now() * ChipRate / uint64_t(PitHz));
    for (;;) {
        // Output sample j lies at chip position j * ChipRate / rate.
        uint64_t num = S.out * ChipRate;
        uint64_t pos = num / uint64_t(rate);
        if (pos + 1 >= S.made) break;
        uint64_t frac = num % uint64_t(rate);
        int a = S.pending[size_t(pos - S.base)], b = S.pending[size_t(pos + 1 - S.base)];
        out.push_back(int16_t(a + (b - a) * int64_t(frac) / rate));
        S.out++;
    }
    uint64_t keep = S.out * ChipRate / uint64_t(rate);
    if (keep > S.base) {
        S.pending.erase(S.pending.begin(), S.pending.begin() + ptrdiff_t(keep - S.base));
        S.base = keep;
    }
}

uint8_t OplIn(uint16_t port, bool& handled) {
    handled = true;
    if (port == 0x388) {
        UpdateTimerFlags();
        bool t1 = TimerFlag[0], t2 = TimerFlag[1];
        return uint8_t((t1 || t2 ? 0x80 : 0) | (t1 ? 0x40 : 0) | (t2 ? 0x20 : 0));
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
    if (Index == 0x02) TimerPreset[0] = value;
    if (Index == 0x03) TimerPreset[1] = value;
    if (Index == 0x04) TimerControl(value);
    return true;
}

}  // namespace host
