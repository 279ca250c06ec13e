// Each letter is filled polygons, later ones adding ink or cutting it away.
#include "tools/artgen/glyphface.h"
#include <vector>

namespace artgen {
namespace {

constexpr int Height = 27;  // cap height: rows 0..26
constexpr double H = Height, V = 7, B = 6, C = 3;  // stem, bar, corner

struct Point {
    double x, y;
};
struct Shape {
    bool cut;
    std::vector<Point> polygon;
};
using Letter = std::vector<Shape>;

// A box with its corners cut at 45 degrees by the given amounts.
std::vector<Point> Box(double x0, double y0, double x1, double y1, double tl = 0, double tr = 0, double br = 0,
                       double bl = 0) {
    return {{x0 + tl, y0}, {x1 - tr, y0}, {x1, y0 + tr}, {x1, y1 - br},
            {x1 - br, y1}, {x0 + bl, y1}, {x0, y1 - bl}, {x0, y0 + tl}};
}

// A slanted stem, w wide across, from xt..xt+w on row yt to xb..xb+w on row yb.
std::vector<Point> Slant(double xt, double yt, double xb, double yb, double w) {
    return {{xt, yt}, {xt + w, yt}, {xb + w, yb}, {xb, yb}};
}

bool Inside(const std::vector<Point>& p, double x, double y) {
    bool in = false;
    for (size_t i = 0; i < p.size(); ++i) {
        Point a = p[i], b = p[(i + 1) % p.size()];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    }
    return in;
}

// The left stem of the flat letters, its outer corners cut.
Shape Stem() { return {false, Box(0, 0, V, H, C, 0, 0, C)}; }
Shape RightStem(double w) { return {false, Box(w - V, 0, w, H, 0, C, C, 0)}; }

// Each design takes its width; the middle bars sit a little above centre.
Letter DesignA(double w) {
    double m0 = 13, m1 = 19;
    return {{false, Box(0, 0, w, H, 7, 7, 0, 0)}, {true, Box(V, B, w - V, m0, 1, 1, 0, 0)}, {true, Box(V, m1, w - V, H + 1)}};
}
Letter DesignB(double w) {
    double m0 = 10, m1 = 16;
    return {{false, Box(0, 0, w - 1, m1, C, C, C, 0)},
            {false, Box(0, m0, w, H, 0, C, C, C)},
            {true, Box(V, B, w - 1 - V, m0, 1, 1, 1, 1)},
            {true, Box(V, m1, w - V, H - B, 1, 1, 1, 1)}};
}
Letter DesignC(double w) { return {{false, Box(0, 0, w, H, C, C, C, C)}, {true, Box(V, B, w + 1, H - B, 1, 0, 0, 1)}}; }
Letter DesignD(double w) {
    return {{false, Box(0, 0, w, H, C, 2 * C, 2 * C, C)}, {true, Box(V, B, w - V, H - B, 1, 2, 2, 1)}};
}
Letter DesignE(double w) {
    return {{false, Box(0, 0, w, B, C, C, 0, 0)},
            {false, Box(0, 0, V, H, C, 0, 0, C)},
            {false, Box(0, 10, w - 3, 16, 0, C, C, 0)},
            {false, Box(0, H - B, w, H, 0, 0, C, C)}};
}
Letter DesignF(double w) {
    return {{false, Box(0, 0, w, B, C, C, 0, 0)}, Stem(), {false, Box(0, 10, w - 3, 16, 0, C, C, 0)}};
}
Letter DesignG(double w) {
    return {{false, Box(0, 0, w, H, C, C, C, C)},
            {true, Box(V, B, w + 1, 12, 1, 0, 0, 0)},
            {true, Box(V, 12, w - V, H - B, 0, 0, 1, 1)},
            {false, Box(w / 2, 12, w, 17, 0, 0, 0, 0)}};
}
Letter DesignH(double w) { return {Stem(), RightStem(w), {false, Box(0, 10, w, 16)}}; }
Letter DesignI(double w) {
    return {{false, Box((w - 8) / 2, 0, (w + 8) / 2, H)}, {false, Box(0, 0, w, B, C, C, 0, 0)}, {false, Box(0, H - B, w, H, 0, 0, C, C)}};
}
Letter DesignJ(double w) {
    return {{false, Box(w - V, 0, w, H, C, C, C, 0)}, {false, Box(0, H - B, w, H, 0, 0, C, C)},
            {false, Box(0, 16, V, H, C, 0, 0, C)}};
}
Letter DesignK(double w) {
    return {Stem(), {false, Slant(w - 9, 0, V - 2, 14, 9)}, {false, Slant(V - 2, 13, w - 9, H, 9)}};
}
Letter DesignL(double w) { return {{false, Box(0, 0, V, H, C, C, 0, C)}, {false, Box(0, H - B, w, H, 0, C, C, C)}}; }
Letter DesignM(double w) {
    return {Stem(), RightStem(w), {false, Slant(0, 0, w / 2 - 4.5, 18, 9)}, {false, Slant(w - 9, 0, w / 2 - 4.5, 18, 9)}};
}
Letter DesignN(double w) {
    return {{false, Box(0, 0, V, H, C, 0, 0, C)}, {false, Box(w - V, 0, w, H, 0, C, C, 0)}, {false, Slant(0, 0, w - 9, H, 9)}};
}
Letter DesignO(double w) { return {{false, Box(0, 0, w, H, C, C, C, C)}, {true, Box(V, B, w - V, H - B, 1, 1, 1, 1)}}; }
Letter DesignP(double w) {
    double m0 = 11, m1 = 17;
    return {{false, Box(0, 0, w, m1, C, C, C, 0)}, {true, Box(V, B, w - V, m0, 1, 1, 1, 1)}, Stem()};
}
Letter DesignQ(double w) {
    return {{false, Box(0, 0, w, H, C, C, C, C)},
            {true, Box(V, B, w - V, H - B, 1, 1, 1, 1)},
            {false, Slant(w - 15, 15, w - 7, H, 7)}};
}
Letter DesignR(double w) {
    double m0 = 11, m1 = 17;
    return {{false, Box(0, 0, w, m1, C, C, C, 0)},
            {true, Box(V, B, w - V, m0, 1, 1, 1, 1)},
            {false, Box(0, 0, V, H, C, 0, 0, C)},
            {false, Slant(w - V - 8, m1 - 1, w - V, H, V)}};
}
Letter DesignS(double w) {
    double m0 = 10, m1 = 16;
    return {{false, Box(0, 0, w, H, C, C, C, C)},
            {true, Box(V, B, w + 1, m0)},
            {true, Box(-1, m1, w - V, H - B)},
            {true, {{w - C, m0}, {w + 1, m0}, {w + 1, m0 + C + 1}}},  // the middle bar's cut ends
            {true, {{-1, m1 - C - 1}, {C, m1}, {-1, m1}}}};
}
Letter DesignT(double w) { return {{false, Box(0, 0, w, B, C, C, 0, 0)}, {false, Box((w - 8) / 2, 0, (w + 8) / 2, H, 0, 0, C, C)}}; }
Letter DesignU(double w) { return {{false, Box(0, 0, w, H, C, C, C, C)}, {true, Box(V, -1, w - V, H - B, 0, 0, 1, 1)}}; }
Letter DesignV(double w) {
    double d = 8, middle = (w - d) / 2;
    return {{false, Slant(0, 0, middle, H, d)}, {false, Slant(w - d, 0, middle, H, d)}};
}
Letter DesignW(double w) {
    return {Stem(), RightStem(w), {false, Slant(w / 2 - 4.5, 9, 0, H, 9)}, {false, Slant(w / 2 - 4.5, 9, w - 9, H, 9)}};
}
Letter DesignX(double w) {
    double d = 8;
    return {{false, Slant(0, 0, w - d, H, d)}, {false, Slant(w - d, 0, 0, H, d)}};
}
Letter DesignY(double w) {
    return {{false, Slant(0, 0, (w - 8) / 2, 14, 8)}, {false, Slant(w - 8, 0, (w - 8) / 2, 14, 8)},
            {false, Box((w - 8) / 2, 13, (w + 8) / 2, H, 0, 0, C, C)}};
}
Letter DesignZ(double w) {
    return {{false, Box(0, 0, w, B, C, C, 0, 0)}, {false, Box(0, H - B, w, H, 0, 0, C, C)},
            {false, Slant(w - 9, B - 1, 0, H - B + 1, 9)}};
}

// Each letter's width and first column in its 30-pixel cell. Our word's letters
// are spaced for its cells: A and X stay narrow, I sits in the middle of its own.
struct Placement {
    char letter;
    Letter (*design)(double width);
    int width, left;
};
constexpr Placement Placements[] = {
    {'A', DesignA, 22, 0}, {'B', DesignB, 24, 0}, {'C', DesignC, 24, 0}, {'D', DesignD, 25, 0}, {'E', DesignE, 24, 1},
    {'F', DesignF, 23, 1}, {'G', DesignG, 25, 0}, {'H', DesignH, 25, 0}, {'I', DesignI, 16, 6}, {'J', DesignJ, 22, 0},
    {'K', DesignK, 24, 0}, {'L', DesignL, 23, 2}, {'M', DesignM, 27, 0}, {'N', DesignN, 25, 0}, {'O', DesignO, 25, 0},
    {'P', DesignP, 24, 0}, {'Q', DesignQ, 25, 0}, {'R', DesignR, 25, 0}, {'S', DesignS, 25, 0}, {'T', DesignT, 24, 0},
    {'U', DesignU, 25, 0}, {'V', DesignV, 25, 0}, {'W', DesignW, 27, 0}, {'X', DesignX, 22, 1}, {'Y', DesignY, 24, 0},
    {'Z', DesignZ, 24, 0},
};

}  // namespace

std::string GlyphFaceLetters() {
    std::string letters;
    for (const Placement& p : Placements) letters += p.letter;
    return letters;
}

bool DrawGlyph(char letter, assetc::Glyph& g) {
    for (const Placement& p : Placements) {
        if (p.letter != letter) continue;
        g.fill(0);
        Letter shapes = p.design(p.width);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < p.width; ++x) {
                bool ink = false;
                for (const Shape& s : shapes)
                    if (Inside(s.polygon, x + 0.5, y + 0.5)) ink = !s.cut;
                g[y * assetc::GlyphSize + p.left + x] = ink;
            }
        return true;
    }
    return false;
}

}  // namespace artgen
