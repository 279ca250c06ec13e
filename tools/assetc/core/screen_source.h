// The text source of a screen (.screen): its characters as the Unicode pictures of
// code page 437 and its colours as a layer of legend letters, both 80 columns wide
// between bars, so a diff shows which cells changed and how.
//
//   screen TitleScreen 25
//   legend . = 07
//   legend C = 0B
//   text
//   |<80 characters>|   (one line per row)
//   attr
//   |<80 legend letters>|
#pragma once
#include <string>
#include "tools/assetc/core/image.h"

namespace assetc {

// Parses a source; on failure returns false with a message naming the line.
bool ParseScreen(const std::string& source, const std::string& fileName, Image& image, std::string& error);
// Writes a source with a legend of its own: '.' for 07h, the foreground's hex
// digit for the other colours on black, letters for the rest.
std::string FormatScreen(const Image& image);

}  // namespace assetc
