// One second of a busy AdLib song's worth of chip work, to be measured by
// instruction count (tools/bench/opl2_counts.sh runs it under callgrind): nine voices
// with vibrato, tremolo and feedback, or six voices and the five drums.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "platform/host/hardware/opl2.h"
#include "testkit/opl2_voices.h"

using namespace opl2;
using namespace opl2test;

// Kept out of line so callgrind can count it alone.
__attribute__((noinline)) void RenderSecond(Chip& chip, Resampler* r, std::vector<int16_t>& out) {
    if (r) Generate(chip, *r, out.data(), out.size());
    else Generate(chip, out.data(), out.size());
}

int main(int argc, char** argv) {
    bool rhythm = argc > 1 && strcmp(argv[1], "rhythm") == 0;
    bool resampled = argc > 2 && strcmp(argv[2], "44100") == 0;
    static Chip chip;
    Reset(chip);
    Write(chip, 0x01, 0x20);
    Write(chip, 0xBD, uint8_t(0xC0 | (rhythm ? 0x3F : 0)));
    const uint16_t fnums[9] = {345, 387, 434, 460, 517, 580, 651, 690, 774};
    for (int ch = 0; ch < 9; ch++) {
        SetOperator(chip, ModulatorSlot(ch), uint8_t(0xE0 | (ch % 4 + 1)), 0x10, 0xF2, 0x45);
        SetOperator(chip, CarrierSlot(ch), 0x61, 0x00, 0xF3, 0x36);
        Write(chip, uint8_t(0xE0 + ModulatorSlot(ch)), uint8_t(ch & 3));
        Write(chip, uint8_t(0xC0 + ch), uint8_t((ch % 8) << 1 | (ch == 4)));
        KeyOn(chip, ch, fnums[ch], 4);
    }
    Resampler r;
    if (resampled) Reset(r, 44100);
    std::vector<int16_t> out(resampled ? 44100 : 49716);
    RenderSecond(chip, resampled ? &r : nullptr, out);
    long sum = 0;
    for (int16_t x : out) sum += x < 0 ? -x : x;
    printf("%s%s: mean level %ld\n", rhythm ? "rhythm" : "melodic", resampled ? " at 44100 Hz" : "", sum / long(out.size()));
    return 0;
}
