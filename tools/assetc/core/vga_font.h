// The VGA 8x16 text font, found in a VGA BIOS image by its glyph 01h (the
// smiling face) right after the empty glyph 00h.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace assetc {

const char DefaultFontRom[] = "/usr/share/vgabios/vgabios.bin";

// 256 glyphs of 16 bytes, bit 7 the leftmost pixel.
bool LoadVgaFont(const std::string& romPath, std::vector<uint8_t>& font, std::string& error);

}  // namespace assetc
