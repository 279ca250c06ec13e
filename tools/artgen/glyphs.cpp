// The logo intro's letters: 30 x 30, ink in rows 0..26, a bold display face
// with 7-pixel stems, 6-pixel bars and cut outer corners. The intro lights only
// the edges above and left of the ink once the letters have flared, so the
// strokes are heavy enough to read as shapes and to give the flare its mass.
// Each letter is filled polygons, later ones adding ink or cutting it away.
#include <vector>
#include "tools/artgen/art.h"

namespace artgen {
namespace {

constexpr int Height = 27;  // cap height: rows 0..26
constexpr double Stem = 7, Bar = 6, Corner = 3;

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

constexpr double H = Height, V = Stem, B = Bar, C = Corner;

// Each design takes its width; the middle bars sit a little above centre.
Letter DesignS(double w) {
    double m0 = 10, m1 = 16;
    return {{false, Box(0, 0, w, H, C, C, C, C)},
            {true, Box(V, B, w + 1, m0)},
            {true, Box(-1, m1, w - V, H - B)},
            {true, {{w - C, m0}, {w + 1, m0}, {w + 1, m0 + C + 1}}},  // the middle bar's cut ends
            {true, {{-1, m1 - C - 1}, {C, m1}, {-1, m1}}}};
}
Letter DesignO(double w) { return {{false, Box(0, 0, w, H, C, C, C, C)}, {true, Box(V, B, w - V, H - B, 1, 1, 1, 1)}}; }
Letter DesignL(double w) { return {{false, Box(0, 0, V, H, C, C, 0, C)}, {false, Box(0, H - B, w, H, 0, C, C, C)}}; }
Letter DesignV(double w) {
    double d = 8, middle = (w - d) / 2;
    return {{false, Slant(0, 0, middle, H, d)}, {false, Slant(w - d, 0, middle, H, d)}};
}
Letter DesignE(double w) {
    return {{false, Box(0, 0, w, B, C, C, 0, 0)},
            {false, Box(0, 0, V, H, C, 0, 0, C)},
            {false, Box(0, 10, w - 3, 16, 0, C, C, 0)},
            {false, Box(0, H - B, w, H, 0, 0, C, C)}};
}
Letter DesignR(double w) {
    double m0 = 11, m1 = 17;
    return {{false, Box(0, 0, w, m1, C, C, C, 0)},
            {true, Box(V, B, w - V, m0, 1, 1, 1, 1)},
            {false, Box(0, 0, V, H, C, 0, 0, C)},
            {false, Slant(w - V - 8, m1 - 1, w - V, H, V)}};
}
Letter DesignN(double w) {
    return {{false, Box(0, 0, V, H, C, 0, 0, C)}, {false, Box(w - V, 0, w, H, 0, C, C, 0)}, {false, Slant(0, 0, w - 9, H, 9)}};
}
Letter DesignA(double w) {
    double m0 = 13, m1 = 19;
    return {{false, Box(0, 0, w, H, 7, 7, 0, 0)}, {true, Box(V, B, w - V, m0, 1, 1, 0, 0)}, {true, Box(V, m1, w - V, H + 1)}};
}
Letter DesignX(double w) {
    double d = 8;
    return {{false, Slant(0, 0, w - d, H, d)}, {false, Slant(w - d, 0, 0, H, d)}};
}
Letter DesignI(double w) {
    return {{false, Box((w - 8) / 2, 0, (w + 8) / 2, H)}, {false, Box(0, 0, w, B, C, C, 0, 0)}, {false, Box(0, H - B, w, H, 0, 0, C, C)}};
}

// Widths and first columns space the word evenly on its fixed cells: A and X
// sit 25 pixels apart and stay narrow, the last S ends well inside column 27.
struct Placement {
    char letter;
    Letter (*design)(double width);
    int width, left;
};
constexpr Placement Placements[] = {
    {'S', DesignS, 25, 0}, {'O', DesignO, 25, 0}, {'L', DesignL, 23, 2}, {'V', DesignV, 25, 0}, {'E', DesignE, 24, 1},
    {'R', DesignR, 25, 0}, {'N', DesignN, 25, 0}, {'A', DesignA, 22, 0}, {'X', DesignX, 22, 1}, {'I', DesignI, 16, 6},
};

}  // namespace

assetc::Glyph LogoGlyph(char letter) {
    assetc::Glyph g{};
    for (const Placement& p : Placements) {
        if (p.letter != letter) continue;
        Letter shapes = p.design(p.width);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < p.width; ++x) {
                bool ink = false;
                for (const Shape& s : shapes)
                    if (Inside(s.polygon, x + 0.5, y + 0.5)) ink = !s.cut;
                g[y * assetc::GlyphSize + p.left + x] = ink;
            }
    }
    return g;
}

}  // namespace artgen
