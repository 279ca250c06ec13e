// Large letters for the art, drawn with half blocks: one pixel is one cell wide
// and half a cell high, so a letter of 10 pixel rows fills 5 text rows.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

// A bitmap of colours (0 = no pixel), height in pixel rows.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> colour;
    Pixels(int w, int h) : width(w), height(h), colour(size_t(w) * h, 0) {}
    uint8_t& At(int x, int y) { return colour[size_t(y) * width + x]; }
    uint8_t Get(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : colour[size_t(y) * width + x];
    }
};

struct Letter {
    char ch;
    std::vector<std::string> rows;  // '#' ink, '.' none; every row as wide
};

struct BlockFont {
    const char* name;
    int height;
    int gap;         // pixels between letters
    int spaceWidth;  // pixels a space takes
    std::vector<Letter> letters;
    // A letter's rows; a small letter without its own drawing takes the capital's.
    const std::vector<std::string>* Find(char c) const;
    int Width(const std::string& text) const;
};

extern const BlockFont RoleFont;    // 10 pixel rows: 5 text rows
extern const BlockFont TitleFont;   // 16 pixel rows: 8 text rows
extern const BlockFont NarrowFont;  // the role font six wide, so a long name fits across
const BlockFont* FindFont(const std::string& name);
extern const BlockFont* const Fonts[3];

// Sets the pixels of a text; colourOf(x, y) gives each pixel's colour. Every
// character must be a space or one the font has (see Find).
void DrawLetters(Pixels& pixels, const BlockFont& font, const std::string& text, int x, int y,
                 const std::function<uint8_t(int x, int y)>& colourOf);
// Adds a shadow of colour `shade` dx, dy pixels away wherever the picture is empty.
void DropShadow(Pixels& pixels, int dx, int dy, uint8_t shade);

}  // namespace artgen
