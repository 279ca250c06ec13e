// The 16 colours of the PC's text modes, as the BIOS loads them into the DAC
// (6 bits a component): black, blue, green, cyan, red, magenta, brown, light grey,
// then the same eight bright. Brown is the one that is not a plain mix.
#pragma once
#include <stdint.h>

namespace base {

struct Dac {
    uint8_t r, g, b;
};

constexpr Dac Colours16[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},   {42, 0, 0},   {42, 0, 42},   {42, 21, 0},   {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},  {63, 21, 21}, {63, 21, 63}, {63, 63, 21},  {63, 63, 63}};

// A 6-bit DAC component as 8 bits, its top bits repeated below (63 -> 255), as
// the pictures of every frontend show it.
constexpr uint8_t DacTo8(uint8_t v) { return uint8_t((v << 2) | (v >> 4)); }

// A DAC colour as 0xRRGGBB.
constexpr uint32_t Rgb24(Dac c) { return uint32_t(DacTo8(c.r)) << 16 | uint32_t(DacTo8(c.g)) << 8 | DacTo8(c.b); }

}  // namespace base
