// The logo intro's face: 30 x 30 letters, ink in rows 0..26, a bold display
// face with 7-pixel stems, 6-pixel bars and cut outer corners. The intro lights
// only the edges above and left of the ink once the letters have flared, so the
// strokes are heavy enough to read as shapes and to give the flare its mass.
#pragma once
#include <string>
#include "tools/assetc/core/glyph.h"

namespace artgen {

// The letters the face has, A to Z.
std::string GlyphFaceLetters();
// Draws a capital into a glyph; false when the face has no such letter.
bool DrawGlyph(char letter, assetc::Glyph& glyph);

}  // namespace artgen
