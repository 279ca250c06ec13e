#include "frontends/common/wav.h"
#include <errno.h>
#include <stdio.h>
#include "frontends/common/outputs.h"

namespace frontend {

namespace {
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    errno = 0;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    uint32_t data = uint32_t(samples.size() * 2);
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    Put32(h + 4, 36 + data);
    Put32(h + 24, uint32_t(rate));
    Put32(h + 28, uint32_t(rate) * 2);
    Put16(h + 32, 2);
    Put16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    Put32(h + 40, data);
    bool ok = fwrite(h, 1, 44, f) == 44;
    // Little-endian on disk, whatever the host.
    std::vector<uint8_t> bytes(data);
    for (size_t i = 0; i < samples.size(); i++) Put16(&bytes[i * 2], uint16_t(samples[i]));
    // A run that rendered nothing is a valid WAV with no samples (and no write
    // from the empty vector's null data).
    if (!bytes.empty()) ok = ok && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return CloseOutput(f, ok);
}

}  // namespace frontend
