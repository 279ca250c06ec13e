// Every screen and glyph that artgen drafts.
#pragma once
#include "tools/artgen/canvas.h"
#include "tools/assetc/core/glyph.h"

namespace artgen {

// Colours by name, as the art uses them.
enum : uint8_t {
    Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, Grey = 7,
    DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, Pink = 13, Yellow = 14, White = 15,
};
inline uint8_t On(uint8_t fg, uint8_t bg) { return uint8_t(bg << 4 | fg); }

Image TitleScreen();
Image InfoPage();
Image FarewellScreen();
Image RoleMenuScreen();
Image RoleFormScreen(int role);  // RoleId
Image HeaderStrip();
Image RequestFormScreen();
Image NotSavedScreen();
Image SentScreen();
assetc::Glyph LogoGlyph(char letter);

// The group's logo block shared by the requester's closing screens (7 rows).
void SmallLogo(Canvas& canvas, int row, int column);
// The whole name in the narrow font: 72 columns, 6 rows with its shadow.
void NarrowLogo(Canvas& canvas, int row, int column, bool blackOnly);

}  // namespace artgen
