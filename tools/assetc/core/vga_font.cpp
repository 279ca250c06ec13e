/*
 * Cuts the 4096-byte text font out of a BIOS image by searching for the bytes of its first two
 * glyphs, so the match itself is the font's start.
 */
#include "tools/assetc/core/vga_font.h"
#include <algorithm>
#include "tools/assetc/core/assets.h"

namespace assetc {

bool LoadVgaFont(const std::string& romPath, std::vector<uint8_t>& font, std::string& error) {
    std::string rom;
    if (!ReadFile(romPath, rom)) {
        error = romPath + ": cannot read";
        return false;
    }
    static const uint8_t pattern[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD,
                                        0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00};
    // The cast matters where char is signed: a byte of 81h would be negative and would not equal
    // the pattern's.
    auto it = std::search(rom.begin(), rom.end(), std::begin(pattern), std::end(pattern),
                          [](char a, uint8_t b) { return uint8_t(a) == b; });
    // A match too near the end cannot hold 256 glyphs and counts as not found.
    if (it == rom.end() || size_t(rom.end() - it) < 256 * 16) {
        error = romPath + ": no 8x16 font found";
        return false;
    }
    font.assign(it, it + 256 * 16);
    return true;
}

}  // namespace assetc
