// The logo intro's letters: 30 x 30, ink in rows 0..26, drawn from the large
// block font scaled up so the intro and the screens share one design.
#include "tools/artgen/art.h"
#include "tools/artgen/blockfont.h"

namespace artgen {

assetc::Glyph LogoGlyph(char letter) {
    assetc::Glyph g{};
    const auto* rows = RoleFont.Find(letter);
    if (!rows) return g;
    int w = int((*rows)[0].size());
    // Each font pixel becomes a 3 x 2.7 block: 10 rows -> 27 glyph rows, width
    // 7 -> 21 (or 24 for wider letters), centred in the 28 columns the last
    // letter may use.
    int scale = w * 3 > 27 ? 2 : 3;
    int left = (28 - w * scale) / 2;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < w * scale; ++x)
            if ((*rows)[y * 10 / 27][x / scale] == '#') g[y * assetc::GlyphSize + left + x] = 1;
    return g;
}

}  // namespace artgen
