#include "tools/artgen/canvas.h"
#include <cstdio>
#include <cstdlib>
#include "base/cp437.h"

namespace artgen {

static std::u32string Decode(const std::string& utf8) {
    bool ok = false;
    std::u32string s = base::DecodeUtf8(utf8, ok);
    if (!ok) {
        fprintf(stderr, "artgen: bad UTF-8 in \"%s\"\n", utf8.c_str());
        exit(1);
    }
    return s;
}

int TextWidth(const std::string& utf8) { return int(Decode(utf8).size()); }

void Canvas::Text(int row, int column, const std::string& utf8, uint8_t attr) {
    for (char32_t ch : Decode(utf8)) {
        uint8_t code = 0;
        if (!base::UnicodeToCp437(ch, code)) {
            fprintf(stderr, "artgen: U+%04X is not in code page 437\n", unsigned(ch));
            exit(1);
        }
        Put(row, column++, code, attr);
    }
}

void Canvas::Centre(int row, const std::string& utf8, uint8_t attr, int from, int to) {
    Text(row, from + (to - from + 1 - TextWidth(utf8)) / 2, utf8, attr);
}

void Canvas::Fill(int row1, int column1, int row2, int column2, uint8_t ch, uint8_t attr) {
    for (int r = row1; r <= row2; ++r)
        for (int c = column1; c <= column2; ++c) Put(r, c, ch, attr);
}

void Canvas::Frame(int row1, int column1, int row2, int column2, int lines, uint8_t attr) {
    // corners: top-left, top-right, bottom-left, bottom-right; then horizontal, vertical
    const uint8_t single[6] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    const uint8_t dbl[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    const uint8_t* g = lines == 2 ? dbl : single;
    Fill(row1, column1, row1, column2, g[4], attr);
    Fill(row2, column1, row2, column2, g[4], attr);
    Fill(row1, column1, row2, column1, g[5], attr);
    Fill(row1, column2, row2, column2, g[5], attr);
    Put(row1, column1, g[0], attr);
    Put(row1, column2, g[1], attr);
    Put(row2, column1, g[2], attr);
    Put(row2, column2, g[3], attr);
}

}  // namespace artgen
