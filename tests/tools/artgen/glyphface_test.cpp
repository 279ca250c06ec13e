// The logo intro's face: every capital drawn within the rows and the cell the
// intro gives a letter, no two alike; and our word's letters as our glyphs are.
#include <gtest/gtest.h>
#include <string>
#include "tools/artgen/glyphface.h"
#include <filesystem>
#include "tools/assetc/core/assets.h"

using namespace artgen;
using assetc::Glyph;
using assetc::GlyphSize;

TEST(GlyphFace, DrawsEveryCapitalInTheIntrosRows) {
    ASSERT_EQ(GlyphFaceLetters(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (char c : GlyphFaceLetters()) {
        SCOPED_TRACE(std::string(1, c));
        Glyph g;
        ASSERT_TRUE(DrawGlyph(c, g));
        int top = GlyphSize, bottom = -1, right = -1, ink = 0;
        for (int y = 0; y < GlyphSize; ++y)
            for (int x = 0; x < GlyphSize; ++x)
                if (g[y * GlyphSize + x]) top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x), ++ink;
        // Cap height 27 from the top; within column 27, so any letter may end the word.
        EXPECT_EQ(top, 0);
        EXPECT_EQ(bottom, 26);
        EXPECT_LE(right, 27);
        // Strokes heavy enough for the flare: at least a third of the cap box is ink.
        EXPECT_GT(ink, 27 * 22 / 3);
    }
    Glyph g;
    EXPECT_FALSE(DrawGlyph('a', g));
    EXPECT_FALSE(DrawGlyph('1', g));
}

TEST(GlyphFace, NoTwoLettersAlike) {
    std::string letters = GlyphFaceLetters();
    for (size_t i = 0; i < letters.size(); ++i)
        for (size_t j = i + 1; j < letters.size(); ++j) {
            Glyph a, b;
            DrawGlyph(letters[i], a);
            DrawGlyph(letters[j], b);
            EXPECT_NE(a, b) << letters[i] << " and " << letters[j];
        }
}

// The face drew our glyphs; a letter of ours redrawn is its source byte for byte.
TEST(OurGlyphs, AreTheFacesLetters) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR "/assets/glyphs")) {
        if (entry.path().extension() != ".glyph") continue;  // widths.txt beside them
        char letter = entry.path().stem().string()[0];
        SCOPED_TRACE(entry.path().string());
        std::string source;
        ASSERT_TRUE(assetc::ReadFile(entry.path().string(), source));
        Glyph g;
        ASSERT_TRUE(DrawGlyph(letter, g));
        EXPECT_EQ(assetc::FormatGlyph(g), source);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}
