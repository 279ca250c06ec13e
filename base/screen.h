// The screens every room draws or reads: the 80x25 text mode in 9x16 cells, the
// 320x200 mode 13h, and the 70 Hz frame both run at.
#pragma once
#include <stdint.h>

namespace base {

// The VGA's 400-line modes refresh at 70.086 Hz; the frame counts of the key
// scripts and the pacing of every frontend are in these frames.
constexpr uint32_t FrameMilliHz = 70086;
constexpr double FrameHz = FrameMilliHz / 1000.0;
constexpr uint32_t FrameMicroseconds = 1000000000u / FrameMilliHz;

constexpr int TextColumns = 80, TextRows = 25;
constexpr int CellWidth = 9, CellHeight = 16;
constexpr int TextWidth = TextColumns * CellWidth, TextHeight = TextRows * CellHeight;  // 720x400
constexpr int TextBytes = TextColumns * TextRows * 2;                                 // character and attribute
constexpr int Mode13Width = 320, Mode13Height = 200;

}  // namespace base
