#include "tools/artgen/word.h"
#include "tools/assetc/core/checker.h"

namespace artgen {

WordStyle DefaultStyle(const BlockFont& font) {
    WordStyle s;
    s.font = &font;
    if (&font == &TitleFont) {
        s.colours = {0xF, 0xB, 0xB, 0xB, 0x3, 0x3, 0x1, 0x1};  // ice, as the title's first line
        s.shade = true;
    } else if (&font == &NarrowFont) {
        s.colours = {0xF, 0xB, 0x3, 0x3, 0x1};
    } else {
        s.colours = {0xF, 0xD, 0xD, 0x5, 0x5};  // pink, as the role menu's ROLE
    }
    return s;
}

namespace {

// The half block pair of one cell: the upper and the lower pixel's colour.
void PutCell(assetc::Image& image, int row, int column, uint8_t top, uint8_t bottom, bool black) {
    uint8_t ch, attr;
    if (top == bottom)
        ch = 0xDB, attr = top;
    else if (!bottom)
        ch = 0xDF, attr = top;
    else if (!top)
        ch = 0xDC, attr = bottom;
    else if (!black && bottom < 8)
        ch = 0xDF, attr = uint8_t(bottom << 4 | top);
    else if (!black && top < 8)
        ch = 0xDC, attr = uint8_t(top << 4 | bottom);
    else
        ch = 0xDB, attr = top > bottom ? top : bottom;
    image.Char(row, column) = ch;
    image.Attr(row, column) = attr;
}

// The rightmost full block of every run becomes dark shade, the lit-from-the-left
// look of the title; cells in the shadow's colour stay.
void ShadeRightEdges(assetc::Image& image, const Area& a, int shadow) {
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.column1; c <= a.column2; ++c) {
            if (image.Char(r, c) != 0xDB || (image.Attr(r, c) & 0x0F) == shadow) continue;
            bool solidRight = c < a.column2 && image.Char(r, c + 1) == 0xDB && (image.Attr(r, c + 1) & 0x0F) != shadow;
            if (!solidRight) image.Char(r, c) = 0xB2;
        }
}

std::string Span(int from, int to) { return std::to_string(from) + "-" + std::to_string(to); }

}  // namespace

bool DrawWord(assetc::Image& image, const Area& a, const std::string& text, const WordStyle& style, std::string& error) {
    const BlockFont& font = *style.font;
    if (a.row1 < 1 || a.row2 > image.rows || a.row1 > a.row2 || a.column1 < 1 || a.column2 > assetc::Columns ||
        a.column1 > a.column2) {
        error = "rows " + Span(a.row1, a.row2) + " columns " + Span(a.column1, a.column2) + " are not inside " +
                image.name + " (" + std::to_string(image.rows) + " rows of 80 columns)";
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && !font.Find(text[i])) {
            // The whole character, though it be several bytes of UTF-8.
            size_t end = i + 1;
            while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) ++end;
            std::string has;
            for (const Letter& l : font.letters) has += l.ch;
            error = std::string("the ") + font.name + " font has no letter \"" + text.substr(i, end - i) +
                    "\"; it has " + has + ", small letters as capitals, and the space";
            return false;
        }
    if (style.colours.empty()) {
        error = "no colours";
        return false;
    }
    const int extra = style.shadow >= 0 ? 1 : 0;
    const int width = font.Width(text) + extra, rows = (font.height + extra + 1) / 2;
    const int columns = a.column2 - a.column1 + 1;
    if (width > columns) {
        error = "\"" + text + "\" in the " + font.name + " font is " + std::to_string(width) + " columns wide" +
                (extra ? " with its shadow" : "") + "; columns " + Span(a.column1, a.column2) + " hold " +
                std::to_string(columns);
        return false;
    }
    if (rows > a.row2 - a.row1 + 1) {
        error = std::string("the ") + font.name + " font takes " + std::to_string(rows) + " rows" +
                (extra ? " with its shadow" : "") + "; rows " + Span(a.row1, a.row2) + " are " +
                std::to_string(a.row2 - a.row1 + 1);
        return false;
    }

    Pixels p(width, rows * 2);
    DrawLetters(p, font, text, 0, 0, [&](int, int y) {
        size_t i = size_t(y / 2);
        return style.colours[i < style.colours.size() ? i : style.colours.size() - 1];
    });
    if (extra) DropShadow(p, 1, 1, uint8_t(style.shadow));

    // Centred on the letters; the shadow hangs off to the right.
    const int left = style.align == Align::Left    ? a.column1
                     : style.align == Align::Right ? a.column2 - width + 1
                                                   : a.column1 + (columns - (width - extra)) / 2;
    for (int r = a.row1; r <= a.row2; ++r)
        for (int c = a.column1; c <= a.column2; ++c) image.Char(r, c) = ' ', image.Attr(r, c) = 0x07;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t top = p.Get(x, y * 2), bottom = p.Get(x, y * 2 + 1);
            if (!top && !bottom) continue;
            int row = a.row1 + y, column = left + x;
            PutCell(image, row, column, top, bottom, assetc::KeepsBlackBackground(image.name, row, column));
        }
    if (style.shade) ShadeRightEdges(image, a, style.shadow);
    return true;
}

}  // namespace artgen
