#include "tools/artgen/blockfont.h"

namespace artgen {

const std::vector<std::string>* BlockFont::Find(char c) const {
    for (auto& [ch, rows] : letters)
        if (ch == c) return &rows;
    return nullptr;
}

int BlockFont::Width(const std::string& text) const {
    int w = 0;
    for (char c : text) {
        const auto* rows = Find(c);
        w += (rows ? int((*rows)[0].size()) : 4) + gap;
    }
    return w ? w - gap : 0;
}

void DrawLetters(Pixels& p, const BlockFont& font, const std::string& text, int x, int y,
                 const std::function<uint8_t(int, int)>& colourOf) {
    for (char c : text) {
        const auto* rows = font.Find(c);
        int w = rows ? int((*rows)[0].size()) : 4;
        if (rows)
            for (int j = 0; j < font.height; ++j)
                for (int i = 0; i < w; ++i)
                    if ((*rows)[j][i] == '#' && x + i >= 0 && x + i < p.width && y + j >= 0 && y + j < p.height)
                        p.At(x + i, y + j) = colourOf(x + i, y + j);
        x += w + font.gap;
    }
}

void DropShadow(Pixels& p, int dx, int dy, uint8_t shade) {
    Pixels original = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (!original.Get(x, y) && original.Get(x - dx, y - dy)) p.At(x, y) = shade;
}

void Blit(Canvas& canvas, const Pixels& p, int row, int column, const std::function<bool(int, int)>& blackGround) {
    for (int cy = 0; cy * 2 < p.height; ++cy)
        for (int x = 0; x < p.width; ++x) {
            uint8_t top = p.Get(x, cy * 2), bottom = p.Get(x, cy * 2 + 1);
            int r = row + cy, c = column + x;
            if (!top && !bottom) continue;
            bool black = blackGround && blackGround(r, c);
            if (top == bottom)
                canvas.Put(r, c, 0xDB, top);
            else if (!bottom)
                canvas.Put(r, c, 0xDF, top);
            else if (!top)
                canvas.Put(r, c, 0xDC, bottom);
            else if (!black && bottom < 8)
                canvas.Put(r, c, 0xDF, uint8_t(bottom << 4 | top));
            else if (!black && top < 8)
                canvas.Put(r, c, 0xDC, uint8_t(top << 4 | bottom));
            else
                canvas.Put(r, c, 0xDB, top > bottom ? top : bottom);
        }
}

const BlockFont RoleFont = {10, 1, {
    {'A', {".#####.", "#######", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##", "##...##"}},
    {'C', {".######", "#######", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", ".######"}},
    {'D', {"######.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", "######."}},
    {'E', {"#######", "#######", "##.....", "##.....", "######.", "######.", "##.....", "##.....", "#######", "#######"}},
    {'H', {"##...##", "##...##", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##", "##...##"}},
    {'I', {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
    {'L', {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", "#######"}},
    {'N', {"######.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##"}},
    {'V', {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "###.###", ".#####.", "..###..", "...#..."}},
    {'X', {"##...##", "##...##", "###.###", ".#####.", "..###..", "..###..", ".#####.", "###.###", "##...##", "##...##"}},
    {'i', {"##", "##", "..", "##", "##", "##", "##", "##", "##", "##"}},
    {'M', {"#########.", "##########", "##..##..##", "##..##..##", "##..##..##", "##..##..##", "##..##..##",
           "##..##..##", "##..##..##", "##..##..##"}},
    {'O', {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."}},
    {'P', {"######.", "#######", "##...##", "##...##", "#######", "######.", "##.....", "##.....", "##.....", "##....."}},
    {'Q', {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##.#.##", "##..###", "#######", ".######"}},
    {'R', {"######.", "#######", "##...##", "##...##", "######.", "######.", "##..##.", "##...##", "##...##", "##...##"}},
    {'S', {".######", "#######", "##.....", "##.....", "######.", ".######", ".....##", ".....##", "#######", "######."}},
    {'T', {"########", "########", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
           "...##..."}},
    {'U', {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."}},
    {'/', {"....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##...", "##....", "##...."}},
}};

const BlockFont TitleFont = {16, 2, {}};

}  // namespace artgen
