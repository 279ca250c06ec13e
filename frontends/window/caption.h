// A line of text under the picture, in the PC's own 8x16 letters, light grey on
// black: at the end it names the files the run wrote, for a window whose title
// no one sees (no window manager, full screen) or is cut short.
#pragma once
#include <stdint.h>
#include <string>

namespace frontend {

// The band the line takes at the bottom of a window this tall (its letters
// grow with the window, a whole number of times).
int CaptionHeight(int windowHeight);

// Draws text (UTF-8) centred in the band of the given pixels, rows top..top +
// CaptionHeight: colours at the shifts given. A line too long for the window
// loses its start, so the names' ends stay.
void DrawCaption(uint32_t* pixels, int pitchPixels, int width, int top, int windowHeight, const std::string& text,
                 int rShift, int gShift, int bShift);

}  // namespace frontend
