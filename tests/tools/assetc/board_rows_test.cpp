// A screen's {board} rows on a small image made here: as many boards as rows or
// fewer fill them in order in each row's own colours and blank the rest; more
// boards than rows, or a board too wide for its fields, is refused with the rows
// and the board named.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tools/assetc/core/boards.h"

namespace {

using namespace assetc;

const int TemplateRows[] = {2, 3, 4};
const char Template[] = " * {board    }{number    } [{kind_lower}] {role  }";

// Five rows: art on rows 1 and 5, the list's three rows between, each its own colour.
Image ListScreen() {
    Image image;
    image.name = "ListScreen";
    image.Resize(5);
    for (int r : {1, 5})
        for (int c = 1; c <= Columns; ++c) image.Char(r, c) = 0xDB, image.Attr(r, c) = 0x04;
    for (int r : TemplateRows)
        for (int c = 1; c <= Columns; ++c) {
            image.Char(r, c) = c <= int(sizeof Template - 1) ? uint8_t(Template[c - 1]) : ' ';
            image.Attr(r, c) = uint8_t(0x10 + r);
        }
    return image;
}

std::string RowText(const Image& image, int row) {
    std::string text;
    for (int c = 1; c <= Columns; ++c) text += char(image.Char(row, c));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<Board> SomeBoards(int count) {
    std::vector<Board> boards;
    for (int k = 0; k < count; ++k)
        boards.push_back({"Board" + std::to_string(k + 1), "555-000" + std::to_string(k + 1), "AHQ",
                          k == 0 ? "" : "hq no " + std::to_string(k + 1)});
    return boards;
}

TEST(BoardRows, FillTheirRowsInOrderInTheRowsColours) {
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        Image image = ListScreen();
        const Image before = image;
        std::string error;
        ASSERT_TRUE(StampBoardRows(image, SomeBoards(count), error)) << error;
        for (int k = 0; k < 3; ++k) {
            const int r = TemplateRows[k];
            if (k < count) {
                // The width of each field kept; the role is the kind in small letters unless given.
                // {board    } is 11 cells, {number    } 12.
                std::string want = " * Board" + std::to_string(k + 1) + "     555-000" + std::to_string(k + 1) +
                                   "     [ahq] " + (k == 0 ? "ahq" : "hq no " + std::to_string(k + 1));
                EXPECT_EQ(RowText(image, r), want);
                for (int c = 1; c <= Columns; ++c) EXPECT_EQ(image.Attr(r, c), before.Attr(r, c)) << r << ":" << c;
            } else {
                for (int c = 1; c <= Columns; ++c) EXPECT_TRUE(IsBlankCell(image.Char(r, c), image.Attr(r, c))) << r;
            }
        }
        // The art around the list is left as it was.
        for (int r : {1, 5})
            for (int c = 1; c <= Columns; ++c) EXPECT_EQ(image.Char(r, c), before.Char(r, c));
    }
}

TEST(BoardRows, RefuseMoreBoardsThanTheArtHasRowsFor) {
    Image image = ListScreen();
    std::string error;
    EXPECT_FALSE(StampBoardRows(image, SomeBoards(4), error));
    EXPECT_EQ(error, "ListScreen: 4 boards in the group file, but the art has 3 board rows for them (ListScreen rows 2-4)");
}

TEST(BoardRows, RefuseABoardWiderThanItsField) {
    std::vector<Board> boards = SomeBoards(2);
    boards[1].name = "A Board Too Wide";
    Image image = ListScreen();
    std::string error;
    EXPECT_FALSE(StampBoardRows(image, boards, error));
    EXPECT_NE(error.find("ListScreen row 3"), std::string::npos) << error;
    EXPECT_NE(error.find("wider than {board}"), std::string::npos) << error;
}

TEST(BoardRows, RefuseACharacterTheScreenCannotShow) {
    std::vector<Board> boards = SomeBoards(1);
    boards[0].name = "B€";
    Image image = ListScreen();
    std::string error;
    EXPECT_FALSE(StampBoardRows(image, boards, error));
    EXPECT_NE(error.find("code page 437"), std::string::npos) << error;
}

TEST(BoardRows, LeaveAScreenWithoutThemAlone) {
    Image image;
    image.name = "Plain";
    image.Resize(3);
    image.Char(2, 5) = '{';
    const Image before = image;
    std::string error;
    EXPECT_TRUE(StampBoardRows(image, SomeBoards(3), error)) << error;
    EXPECT_EQ(image.bytes, before.bytes);
}

}  // namespace
