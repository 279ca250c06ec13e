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

void ShadeRightEdges(Canvas& c, int row1, int row2, uint8_t shadow) {
    for (int r = row1; r <= row2; ++r)
        for (int col = 1; col < 80; ++col) {
            uint8_t a = c.image.Attr(r, col);
            if (c.image.Char(r, col) != 0xDB || (a & 0x0F) == shadow) continue;
            uint8_t right = c.image.Char(r, col + 1), ra = c.image.Attr(r, col + 1);
            bool solidRight = right == 0xDB && (ra & 0x0F) != shadow;
            if (!solidRight) c.image.Char(r, col) = 0xB2;
        }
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
    {'Y', {"##...##", "##...##", "##...##", "##...##", "#######", ".#####.", "..###..", "..###..", "..###..", "..###.."}},
    {'!', {"##", "##", "##", "##", "##", "##", "##", "..", "##", "##"}},
    {'/', {"....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##...", "##....", "##...."}},
}};

static std::vector<std::string> Rep(std::initializer_list<std::pair<const char*, int>> runs) {
    std::vector<std::string> rows;
    for (auto& [row, count] : runs)
        for (int i = 0; i < count; ++i) rows.push_back(row);
    return rows;
}

const BlockFont TitleFont = {16, 2, {
    {'S', Rep({{"..#########", 1}, {".##########", 1}, {"###########", 1}, {"####.......", 3}, {"##########.", 1},
               {".##########", 1}, {"..#########", 1}, {".......####", 4}, {"###########", 1}, {"##########.", 1},
               {"#########..", 1}})},
    {'O', Rep({{"..#######..", 1}, {".#########.", 1}, {"###########", 1}, {"####...####", 10}, {"###########", 1},
               {".#########.", 1}, {"..#######..", 1}})},
    {'L', Rep({{"####.......", 13}, {"###########", 2}, {"##########.", 1}})},
    {'V', Rep({{"####...####", 9}, {".####.####.", 2}, {"..#######..", 2}, {"...#####...", 2}, {"....###....", 1}})},
    {'E', Rep({{"###########", 2}, {"##########.", 1}, {"####.......", 3}, {"#########..", 3}, {"####.......", 4},
               {"###########", 2}, {"##########.", 1}})},
    {'R', Rep({{"##########.", 1}, {"###########", 2}, {"####...####", 3}, {"###########", 1}, {"##########.", 1},
               {"#########..", 1}, {"####..####.", 2}, {"####...####", 5}})},
    {'N', Rep({{"#########..", 1}, {"##########.", 1}, {"###########", 1}, {"####...####", 13}})},
    {'A', Rep({{"..#######..", 1}, {".#########.", 1}, {"###########", 1}, {"####...####", 3}, {"###########", 3},
               {"####...####", 7}})},
    {'X', Rep({{"####...####", 4}, {".####.####.", 2}, {"..#######..", 1}, {"...#####...", 2}, {"..#######..", 1},
               {".####.####.", 2}, {"####...####", 4}})},
    {'i', Rep({{"####", 3}, {"....", 2}, {"####", 11}})},
}};

// The small logo's letters: the role font's seven-wide letters without their
// middle column, so the whole name fits across a screen.
static BlockFont Narrowed(const BlockFont& font) {
    BlockFont narrow = {font.height, font.gap, {}};
    for (auto& [ch, rows] : font.letters) {
        std::vector<std::string> r = rows;
        if (r[0].size() == 7)
            for (std::string& row : r) row.erase(3, 1);
        narrow.letters.push_back({ch, r});
    }
    return narrow;
}
const BlockFont NarrowFont = Narrowed(RoleFont);

}  // namespace artgen
