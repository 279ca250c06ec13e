// What the real PC offers beyond the PC boundary, for the project's own DOS tools
// (the test runner): the PSP and the program's one near segment.
#pragma once
#include <stdint.h>

namespace dos {
uint16_t PspSegment();   // the command tail is at PSP:0080h
uint16_t NearSegment();  // CS = DS = ES = SS
}  // namespace dos
