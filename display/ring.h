// Moving through a ring of items numbered 1..last: the menus' highlights and the
// forms' fields wrap the same way, a value at or past an end going round.
#pragma once
#include <stdint.h>

inline uint8_t WrapPrevious(uint8_t value, uint8_t last) { return value <= 1 ? last : uint8_t(value - 1); }
inline uint8_t WrapNext(uint8_t value, uint8_t last) { return value >= last ? 1 : uint8_t(value + 1); }
