// The codes con::ReadKey delivers: a character as itself, an extended key as 0
// and then its scan code.
#pragma once
#include <stdint.h>

namespace keys {
const uint8_t Backspace = 8;
const uint8_t Enter = 13;
const uint8_t Esc = 27;

const uint8_t Home = 71;
const uint8_t Up = 72;
const uint8_t Left = 75;
const uint8_t Right = 77;
const uint8_t End = 79;
const uint8_t Down = 80;
const uint8_t Delete = 83;
}  // namespace keys
