// Large letters for the art, drawn with half blocks: one pixel is one cell wide
// and half a cell high, so a letter of 10 pixel rows fills 5 text rows.
#pragma once
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>
#include "tools/artgen/canvas.h"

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

struct BlockFont {
    int height;
    int gap;  // pixels between letters
    std::vector<std::pair<char, std::vector<std::string>>> letters;
    const std::vector<std::string>* Find(char c) const;
    int Width(const std::string& text) const;
};

extern const BlockFont RoleFont;   // 10 pixel rows: 5 text rows
extern const BlockFont TitleFont;  // 16 pixel rows: 8 text rows
extern const BlockFont NarrowFont; // the role font six wide: the whole name in 72 columns

// Sets the pixels of a text; colourOf(x, y) gives each pixel's colour.
void DrawLetters(Pixels& pixels, const BlockFont& font, const std::string& text, int x, int y,
                 const std::function<uint8_t(int x, int y)>& colourOf);
// Adds a shadow of colour `shade` dx, dy pixels away wherever the picture is empty.
void DropShadow(Pixels& pixels, int dx, int dy, uint8_t shade);
// Puts the bitmap on the canvas with its top left at (row, column). Where two
// colours share a cell the lower one becomes the background, unless blackGround
// says a cell must keep a black background, then the upper one wins.
void Blit(Canvas& canvas, const Pixels& pixels, int row, int column,
          const std::function<bool(int row, int column)>& blackGround = nullptr);

// Turns the rightmost full block of every run in rows row1..row2 into dark
// shade, the classic lit-from-the-left look; cells in the shadow colour stay.
void ShadeRightEdges(Canvas& canvas, int row1, int row2, uint8_t shadow);

}  // namespace artgen
