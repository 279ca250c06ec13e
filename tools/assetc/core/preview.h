// Renders a screen image to PNG as the VGA shows it: 9x16 cells from the 8x16
// font (the 9th column repeats the 8th for C0h..DFh) in the 16 text colours.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/assetc/core/image.h"

namespace assetc {

// The text colours as 6-bit DAC values. `darkGreyTwo`: colour 2 shows as dark
// grey (11,11,11), as it does in apply from the title on.
std::vector<uint8_t> TextPalette(bool darkGreyTwo);

// RGB pixels, 720 wide, rows * 16 high.
std::vector<uint8_t> RenderImage(const Image& image, const std::vector<uint8_t>& font, const std::vector<uint8_t>& palette);
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace assetc
