// The art checker on the art the build takes and on copies with one fixed cell
// broken.
#include <gtest/gtest.h>
#include <cctype>
#include <filesystem>
#include <functional>
#include <tuple>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/boards.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/checker.h"

using namespace assetc;
namespace fs = std::filesystem;

static const std::string OurAssets = SOURCE_DIR "/assets";

// A copy of the art the build takes (our assets with the group folder's own
// screens and glyphs laid over them) for a case to break: while it lives the
// checker and the sources' readers and writers see the copy alone, so nothing a
// case does reaches the group's files.
class ScratchArt {
public:
    explicit ScratchArt(const std::string& name) : dir_(fs::path(BUILD_DIR) / name), group_(GroupDir) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(OurAssets, Assets(), fs::copy_options::recursive);
        for (const char* kind : {"screens", "glyphs"})
            if (fs::is_directory(fs::path(group_) / kind))
                for (const auto& own : fs::directory_iterator(fs::path(group_) / kind))
                    fs::copy_file(own.path(), fs::path(Assets()) / kind / own.path().filename(),
                                  fs::copy_options::overwrite_existing);
        fs::create_directories(dir_ / "group");
        fs::copy_file(fs::path(group_) / "group.toml", dir_ / "group" / "group.toml");
        GroupDir = (dir_ / "group").string();
    }
    ~ScratchArt() {
        GroupDir = group_;
        fs::remove_all(dir_);
    }
    std::string Assets() const { return (dir_ / "assets").string(); }

private:
    fs::path dir_;
    std::string group_;
};

// The group's boards, from its group file.
static std::vector<Board> Boards() {
    std::vector<Board> boards;
    std::string error;
    EXPECT_TRUE(LoadBoards(boards, error)) << error;
    return boards;
}

// The first row of the image whose text holds `text`, and the column it starts at.
static bool FindText(const Image& image, const std::string& text, int& row, int& column) {
    for (row = 1; row <= image.rows; ++row) {
        std::string line;
        for (int c = 1; c <= 80; ++c) line += char(image.Char(row, c));
        size_t at = line.find(text);
        if (at != std::string::npos) {
            column = int(at) + 1;
            return true;
        }
    }
    return false;
}

// The board's name or number changed where a row shows it: the row is the
// artist's own from then on, no longer one of the {board} rows of the list.
static void ChangeBoard(Image& image, const std::string& shown) {
    int row = 0, column = 0;
    ASSERT_TRUE(FindText(image, shown, row, column)) << image.name << " shows no " << shown;
    uint8_t& cell = image.Char(row, column + 1);
    cell = cell == 'K' ? 'Q' : 'K';
}

static std::string BoardMessage(const std::string& screen, const Board& b) {
    return screen + ": no row shows the board " + b.name + " " + b.number + " of the group file";
}

// Whether the screen lists the boards in {board} rows rather than drawn as art.
static bool HasBoardRows(const std::string& assets, const std::string& screen) {
    std::string source;
    return ReadFile(ScreenPath(assets, screen), source) && source.find("{board") != std::string::npos;
}

// A {board} row drawn over leaves the list a row short for the group's boards.
static std::string NoRoomMessage(const std::string& screen) {
    size_t boards = Boards().size();
    return screen + ": " + std::to_string(boards) + " boards in the group file, but the art has " +
           std::to_string(boards - 1) + " board rows for them";
}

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
    {"a board's number changed on the info page", "InfoPage", [](Image& i) { ChangeBoard(i, Boards()[0].number); },
     "{board 1 on InfoPage}"},
    {"a board renamed on the sent screen", "SentScreen", [](Image& i) { ChangeBoard(i, Boards()[1].name); },
     "{board 2 on SentScreen}"},
    {"blinking cell", "InfoPage", [](Image& i) { i.Attr(30, 40) |= 0x80; }, "InfoPage row 30 column 40: blink bit set"},
};

TEST(Checker, NamesTheBrokenCell) {
    for (const BrokenCopy& k : Cases) {
        SCOPED_TRACE(k.what);
        ScratchArt copy("asset_test_copy");
        const bool listed = HasBoardRows(copy.Assets(), k.screen);
        Image image;
        std::string error;
        ASSERT_TRUE(LoadScreen(copy.Assets(), k.screen, image, error)) << error;
        k.breakIt(image);
        ASSERT_TRUE(SaveScreen(copy.Assets(), image, error)) << error;

        std::string message = k.message;
        // Drawn over, a board row of a list is the artist's own and the list a row
        // short; a board drawn as art is one the checker no longer finds.
        for (auto [marker, screen, board] : {std::tuple{"{board 1 on InfoPage}", "InfoPage", 0},
                                             std::tuple{"{board 2 on SentScreen}", "SentScreen", 1}})
            if (message == marker) message = listed ? NoRoomMessage(screen) : BoardMessage(screen, Boards()[board]);
        Assets assets;
        std::vector<std::string> errors;
        // A list of boards without room for them is found as the screen is read.
        std::vector<std::string> messages = LoadAssets(copy.Assets(), assets, errors) ? CheckAssets(assets) : errors;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].rfind(message, 0), 0u) << Joined(messages);
    }
}

TEST(Checker, GlyphRules) {
    Assets assets;
    std::vector<std::string> errors;
    ASSERT_TRUE(LoadAssets(OurAssets, assets, errors));
    // The word's last letter, and two others of its letters.
    std::string word = LogoWord;
    for (char& c : word) c = char(std::toupper(uint8_t(c)));
    const char last = word.back();
    std::string others;
    for (char c : word)
        if (c != last && others.find(c) == std::string::npos) others += c;
    ASSERT_GE(others.size(), 2u) << word;
    const char below = others[0], fine = others[1];
    assets.glyphs[below][27 * GlyphSize + 5] = 1;  // below the ink rows
    assets.glyphs[last][3 * GlyphSize + 28] = 1;   // the last letter would wrap
    assets.glyphs[fine][3 * GlyphSize + 29] = 1;   // fine: not the last letter
    std::string all = Joined(CheckAssets(assets));
    EXPECT_NE(all.find(std::string("glyph ") + below + " row 27 column 5: ink below row 26"), std::string::npos) << all;
    EXPECT_NE(all.find(std::string("glyph ") + last + " row 3 column 28: ink right of column 27"), std::string::npos)
        << all;
    EXPECT_EQ(all.find(std::string("glyph ") + fine), std::string::npos) << all;
}

TEST(Checker, SourceErrorsNameTheLine) {
    ScratchArt copy("asset_test_source");
    std::string path = ScreenPath(copy.Assets(), "SentScreen"), source;
    ASSERT_TRUE(ReadFile(path, source));
    size_t text = source.find("\ntext\n");
    ASSERT_NE(text, std::string::npos);
    source.insert(text + 7, "|x");  // the first text row is now 81 characters wide
    ASSERT_TRUE(WriteFile(path, source));
    Image image;
    std::string error;
    EXPECT_FALSE(LoadScreen(copy.Assets(), "SentScreen", image, error));
    EXPECT_NE(error.find("text row 1: expected '|' + 80 characters + '|'"), std::string::npos) << error;
}
