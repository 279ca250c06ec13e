// Voices and measurements for the OPL2 tests: register writes as a driver does
// them, and what a listener would measure in the output.
#pragma once
#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "platform/host/hardware/opl2.h"

namespace opl2test {

// Register offsets of a channel's two operators.
inline uint8_t ModulatorSlot(int ch) { return uint8_t((ch / 3) * 8 + ch % 3); }
inline uint8_t CarrierSlot(int ch) { return uint8_t(ModulatorSlot(ch) + 3); }

inline void SetOperator(opl2::Chip& c, uint8_t slot, uint8_t r20, uint8_t r40, uint8_t r60, uint8_t r80) {
    opl2::Write(c, uint8_t(0x20 + slot), r20);
    opl2::Write(c, uint8_t(0x40 + slot), r40);
    opl2::Write(c, uint8_t(0x60 + slot), r60);
    opl2::Write(c, uint8_t(0x80 + slot), r80);
}

inline void Tune(opl2::Chip& c, int ch, uint16_t fnum, uint8_t block, bool key) {
    opl2::Write(c, uint8_t(0xA0 + ch), uint8_t(fnum & 0xFF));
    opl2::Write(c, uint8_t(0xB0 + ch), uint8_t((key ? 0x20 : 0) | (block << 2) | (fnum >> 8)));
}
inline void KeyOn(opl2::Chip& c, int ch, uint16_t fnum, uint8_t block) { Tune(c, ch, fnum, block, true); }
inline void KeyOff(opl2::Chip& c, int ch, uint16_t fnum, uint8_t block) { Tune(c, ch, fnum, block, false); }

// A steady sine: the carrier alone at full attack, no decay, sustained; the
// modulator never rises (attack rate 0).
inline void SineVoice(opl2::Chip& c, int ch, uint16_t fnum, uint8_t block, uint8_t mult, uint8_t tl) {
    SetOperator(c, ModulatorSlot(ch), 0x20, 0x3F, 0x00, 0x0F);
    SetOperator(c, CarrierSlot(ch), uint8_t(0x20 | mult), tl, 0xF0, 0x0F);
    opl2::Write(c, uint8_t(0xC0 + ch), 0x00);
    KeyOn(c, ch, fnum, block);
}

// Channels 6..8 set for rhythm mode, nothing keyed: bass drum ~110 Hz; hi-hat,
// snare, tom and cymbal on a 256-sample period, so what is not noise repeats.
inline void DrumKit(opl2::Chip& c) {
    for (int ch = 6; ch < 9; ch++) {
        SetOperator(c, ModulatorSlot(ch), 0x21, 0x00, 0xF0, 0x08);
        SetOperator(c, CarrierSlot(ch), 0x21, 0x00, 0xF0, 0x08);
        opl2::Write(c, uint8_t(0xC0 + ch), 0x00);
    }
    KeyOff(c, 6, 580, 2);
    KeyOff(c, 7, 512, 3);
    KeyOff(c, 8, 512, 3);
}

inline std::vector<int16_t> Render(opl2::Chip& c, size_t n) {
    std::vector<int16_t> s(n);
    opl2::Generate(c, s.data(), n);
    return s;
}

// What the chip should play: F-number x 2^block x multiple at 2^20 phase steps a cycle.
inline double ChipHz(uint16_t fnum, uint8_t block, uint8_t mult) {
    static const double multiple[16] = {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};
    return fnum * double(1 << block) * multiple[mult] * opl2::NativeRate / (1 << 20);
}

// From the first to the last rising zero crossing, each placed between samples.
inline double Frequency(const std::vector<int16_t>& s, double rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = 1; i < s.size(); i++) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            double at = (i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            crossings++;
        }
    }
    return crossings < 2 ? 0 : (crossings - 1) * rate / (last - first);
}

inline double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t x : s) sum += double(x) * x;
    return s.empty() ? 0 : sqrt(sum / s.size());
}

inline double Decibels(double louder, double softer) { return 20 * log10(louder / softer); }

// The amplitude of one frequency in the signal (a single DFT bin).
inline double Amplitude(const std::vector<int16_t>& s, double rate, double hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); i++) {
        double w = 2 * M_PI * hz * i / rate;
        re += s[i] * cos(w);
        im += s[i] * sin(w);
    }
    return 2 * sqrt(re * re + im * im) / s.size();
}

// The part of the signal's power that is not its fundamental.
inline double OvertoneShare(const std::vector<int16_t>& s, double rate, double hz) {
    double a = Amplitude(s, rate, hz), power = Rms(s) * Rms(s);
    return power == 0 ? 0 : 1 - a * a / 2 / power;
}

// Correlation of the signal with itself lag samples later: near 1 for a tone
// whose period divides the lag, near 0 for noise.
inline double SelfSimilarity(const std::vector<int16_t>& s, size_t lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i + lag < s.size(); i++) {
        xy += double(s[i]) * s[i + lag];
        xx += double(s[i]) * s[i];
        yy += double(s[i + lag]) * s[i + lag];
    }
    return xx == 0 || yy == 0 ? 0 : xy / sqrt(xx * yy);
}

}  // namespace opl2test
