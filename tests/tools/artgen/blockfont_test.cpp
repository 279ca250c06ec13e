// The block fonts: every letter and digit drawn in each, well formed, and no two
// characters alike (the narrow font takes the middle column out of the role
// font's letters, which could make two of them one).
#include <gtest/gtest.h>
#include <string>
#include "tools/artgen/blockfont.h"

using namespace artgen;

static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

TEST(BlockFont, DrawsEveryLetterAndDigit) {
    for (const BlockFont* font : Fonts)
        for (char c : Alphabet) {
            SCOPED_TRACE(std::string(font->name) + " font, " + c);
            const std::vector<std::string>* rows = font->Find(c);
            ASSERT_NE(rows, nullptr);
            ASSERT_EQ(int(rows->size()), font->height);
            const size_t width = (*rows)[0].size();
            bool top = false, bottom = false, left = false, right = false;
            for (int y = 0; y < font->height; ++y) {
                const std::string& row = (*rows)[y];
                ASSERT_EQ(row.size(), width) << "row " << y;
                EXPECT_EQ(row.find_first_not_of("#."), std::string::npos) << "row " << y;
                top |= y == 0 && row.find('#') != std::string::npos;
                bottom |= y == font->height - 1 && row.find('#') != std::string::npos;
                left |= row.front() == '#';
                right |= row.back() == '#';
            }
            // Capitals and digits stand on the line and reach the top; the gap
            // alone spaces them, so no column of a letter is empty at its sides.
            // The narrow V alone loses its one-pixel tip with the middle column,
            // as our logo has always shown it.
            EXPECT_TRUE(top && left && right);
            if (!(font == &NarrowFont && c == 'V')) {
                EXPECT_TRUE(bottom);
            }
        }
}

TEST(BlockFont, NoTwoCharactersAlike) {
    for (const BlockFont* font : Fonts)
        for (size_t i = 0; i < font->letters.size(); ++i)
            for (size_t j = i + 1; j < font->letters.size(); ++j)
                EXPECT_NE(font->letters[i].rows, font->letters[j].rows)
                    << font->name << " font: " << font->letters[i].ch << " and " << font->letters[j].ch;
}

TEST(BlockFont, SmallLettersAreCapitalsUnlessDrawn) {
    for (const BlockFont* font : Fonts) {
        EXPECT_EQ(font->Find('q'), font->Find('Q')) << font->name;
        EXPECT_NE(font->Find('i'), font->Find('I')) << font->name << ": the dotted i of our name";
        EXPECT_EQ(font->Find('#'), nullptr) << font->name;
    }
    // A space is its own width; the gap comes between every two characters.
    EXPECT_EQ(RoleFont.Width("I I"), 2 + 1 + RoleFont.spaceWidth + 1 + 2);
}
