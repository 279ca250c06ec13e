// The art checker on our art and on copies with one fixed cell broken.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/checker.h"

using namespace assetc;
namespace fs = std::filesystem;

static const std::string OurAssets = SOURCE_DIR "/assets";

static std::string Joined(const std::vector<std::string>& messages) {
    std::string s;
    for (const std::string& m : messages) s += m + "\n";
    return s;
}

TEST(OurArt, PassesTheChecker) {
    Assets assets;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadAssets(OurAssets, assets, errors)) << Joined(errors);
    EXPECT_EQ(Joined(CheckAssets(assets)), "");
}

// Moves the cells of one row, columns from..to, one cell to the right.
static void MoveRight(Image& image, int row, int from, int to) {
    for (int c = to; c >= from; --c) {
        image.Char(row, c + 1) = image.Char(row, c);
        image.Attr(row, c + 1) = image.Attr(row, c);
    }
    image.Char(row, from) = ' ';
    image.Attr(row, from) = 0x07;
}

struct BrokenCopy {
    const char* what;
    const char* screen;
    std::function<void(Image&)> breakIt;
    const char* message;  // the start of the message the checker must give
};

static const BrokenCopy Cases[] = {
    {"alias box moved", "ArtistFormScreen", [](Image& i) { MoveRight(i, 8, 14, 39); },
     "ArtistFormScreen row 8 column 14: expected field 1 box '[' (5Bh) in 08h"},
    {"rating box moved", "HqDistroFormScreen", [](Image& i) { MoveRight(i, 9, 60, 66); },
     "HqDistroFormScreen row 9 column 60: expected field 17 box '[' (5Bh) in 08h"},
    {"request box moved", "RequestFormScreen", [](Image& i) { MoveRight(i, 19, 21, 41); },
     "RequestFormScreen row 19 column 21: expected field 14 box '[' (5Bh) in 07h"},
    {"yes/no box filled", "RequestFormScreen", [](Image& i) { i.Char(13, 17) = 0xFE; },
     "RequestFormScreen row 13 column 17: expected field 5 box ' ' (20h) in 07h"},
    {"separator recoloured", "TitleScreen", [](Image& i) { i.Attr(25, 27) = 0x07; },
     "TitleScreen row 25 column 27: expected menu separator B3h in 08h"},
    {"bar band on blue", "TitleScreen", [](Image& i) { i.Attr(24, 69) = 0x17; },
     "TitleScreen row 24 column 69: level bar 9 needs a black background"},
    {"under a role item", "RoleMenuScreen", [](Image& i) { i.Char(16, 63) = 0xB0; },
     "RoleMenuScreen row 16 column 63: expected a blank cell (under the item \"Courrier\")"},
    {"question row drawn on", "HeaderStrip", [](Image& i) { i.Char(2, 46) = '-'; },
     "HeaderStrip row 2 column 46: expected a blank cell (question row)"},
    {"a board's number changed on the info page", "InfoPage", [](Image& i) { i.Char(38, 31) = '7'; },
     "InfoPage: no row shows the board Cold Forge +49-6221-555-01930 of the group file"},
    {"a board renamed on the sent screen", "SentScreen", [](Image& i) { i.Char(11, 5) = 'K'; },
     "SentScreen: no row shows the board Nightwire +44-1632-555-01777 of the group file"},
    {"blinking cell", "InfoPage", [](Image& i) { i.Attr(30, 40) |= 0x80; }, "InfoPage row 30 column 40: blink bit set"},
};

TEST(Checker, NamesTheBrokenCell) {
    for (const BrokenCopy& k : Cases) {
        SCOPED_TRACE(k.what);
        fs::path dir = fs::path(BUILD_DIR) / "asset_test_copy";
        fs::remove_all(dir);
        fs::copy(OurAssets, dir, fs::copy_options::recursive);
        Image image;
        std::string error;
        ASSERT_TRUE(LoadScreen(dir.string(), k.screen, image, error)) << error;
        k.breakIt(image);
        ASSERT_TRUE(SaveScreen(dir.string(), image, error)) << error;

        Assets assets;
        std::vector<std::string> errors;
        ASSERT_TRUE(LoadAssets(dir.string(), assets, errors)) << Joined(errors);
        std::vector<std::string> messages = CheckAssets(assets);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].rfind(k.message, 0), 0u) << Joined(messages);
        fs::remove_all(dir);
    }
}

TEST(Checker, GlyphRules) {
    Assets assets;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadAssets(OurAssets, assets, errors));
    assets.glyphs['O'][27 * GlyphSize + 5] = 1;   // below the ink rows
    assets.glyphs['S'][3 * GlyphSize + 28] = 1;   // the last letter would wrap
    assets.glyphs['L'][3 * GlyphSize + 29] = 1;   // fine: L is not the last letter
    std::string all = Joined(CheckAssets(assets));
    EXPECT_NE(all.find("glyph O row 27 column 5: ink below row 26"), std::string::npos) << all;
    EXPECT_NE(all.find("glyph S row 3 column 28: ink right of column 27"), std::string::npos) << all;
    EXPECT_EQ(all.find("glyph L"), std::string::npos) << all;
}

TEST(Checker, SourceErrorsNameTheLine) {
    fs::path dir = fs::path(BUILD_DIR) / "asset_test_source";
    fs::remove_all(dir);
    fs::copy(OurAssets, dir, fs::copy_options::recursive);
    std::string path = ScreenPath(dir.string(), "SentScreen"), source;
    ASSERT_TRUE(ReadFile(path, source));
    size_t text = source.find("\ntext\n");
    ASSERT_NE(text, std::string::npos);
    source.insert(text + 7, "|x");  // the first text row is now 81 characters wide
    ASSERT_TRUE(WriteFile(path, source));
    Image image;
    std::string error;
    EXPECT_FALSE(LoadScreen(dir.string(), "SentScreen", image, error));
    EXPECT_NE(error.find("text row 1: expected '|' + 80 characters + '|'"), std::string::npos) << error;
    fs::remove_all(dir);
}
