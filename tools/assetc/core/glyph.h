// A logo glyph source (.glyph): 30 lines of 30 characters, '#' ink, '.' empty.
#pragma once
#include <stdint.h>
#include <array>
#include <string>

namespace assetc {

const int GlyphSize = 30;
typedef std::array<uint8_t, GlyphSize * GlyphSize> Glyph;  // row after row, 1 = ink

bool ParseGlyph(const std::string& source, const std::string& fileName, Glyph& glyph, std::string& error);
std::string FormatGlyph(const Glyph& glyph);

}  // namespace assetc
