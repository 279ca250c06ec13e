#include "frontends/window/caption.h"
#include "base/cp437.h"
#include "platform/host/machine.h"

namespace frontend {

namespace {
const int GlyphWidth = 8, GlyphHeight = 16;
const int Padding = 4;            // above and below the letters, at scale 1
const int ScaleStep = 720;        // one more size of letters for every this many rows
const uint32_t LightGrey = 0xAA;  // as DOS writes its text
const uint8_t Unknown = '?';      // a character code page 437 lacks

int Scale(int windowHeight) { return windowHeight / ScaleStep > 1 ? windowHeight / ScaleStep : 1; }

std::string Cp437(const std::string& utf8) {
    bool ok = true;
    std::string out;
    for (char32_t ch : base::DecodeUtf8(utf8, ok)) {
        uint8_t code;
        out += char(base::UnicodeToCp437(ch, code) ? code : Unknown);
    }
    return out;
}
}  // namespace

int CaptionHeight(int windowHeight) { return (GlyphHeight + 2 * Padding) * Scale(windowHeight); }

void DrawCaption(uint32_t* pixels, int pitch, int width, int top, int windowHeight, const std::string& text,
                 int rShift, int gShift, int bShift) {
    const int k = Scale(windowHeight);
    std::string line = Cp437(text);
    const size_t fits = size_t(width / (GlyphWidth * k));
    if (line.size() > fits && fits > 3) line = "..." + line.substr(line.size() - (fits - 3));
    if (line.size() > fits) line.resize(fits);
    const uint32_t ink = LightGrey << rShift | LightGrey << gShift | LightGrey << bShift;
    const uint8_t* font = host::TextFont8x16();
    const int left = (width - int(line.size()) * GlyphWidth * k) / 2;
    const int y0 = top + Padding * k;
    for (size_t i = 0; i < line.size(); i++) {
        const uint8_t* glyph = font + uint8_t(line[i]) * GlyphHeight;
        for (int y = 0; y < GlyphHeight * k; y++) {
            uint32_t* row = pixels + size_t(y0 + y) * size_t(pitch) + left + int(i) * GlyphWidth * k;
            const uint8_t bits = glyph[y / k];
            for (int x = 0; x < GlyphWidth * k; x++)
                if (bits & (0x80 >> (x / k))) row[x] = ink;
        }
    }
}

}  // namespace frontend
