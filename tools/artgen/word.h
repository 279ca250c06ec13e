// A word in a block font, drawn into a rectangle of a screen image: the way a
// group's name, a role's name or a screen's title goes into the art.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/artgen/blockfont.h"
#include "tools/assetc/core/image.h"

namespace artgen {

enum class Align { Left, Centre, Right };

struct WordStyle {
    const BlockFont* font = &RoleFont;
    std::vector<uint8_t> colours;  // one a text row from the word's top; the last goes on
    int shadow = 8;                // the shadow's colour one pixel down and right, -1 for none
    bool shade = false;            // the right edge of each run of full blocks as ▓
    Align align = Align::Centre;
};
// Our art's look for each font: the colours, shadow and shading the screens use.
WordStyle DefaultStyle(const BlockFont& font);

// Rows and columns, 1-based and inclusive, as the .screen source counts them.
struct Area {
    int row1 = 0, row2 = 0, column1 = 1, column2 = 80;
};

// Clears the area to blank cells and draws the text in it from its top row.
// Where the art's rules want a black background (the title's level bars), a
// cell that two colours share keeps black and shows the brighter one. False with
// a message, the image untouched, when a character has no letter or the word
// does not fit.
bool DrawWord(assetc::Image& image, const Area& area, const std::string& text, const WordStyle& style,
              std::string& error);

}  // namespace artgen
