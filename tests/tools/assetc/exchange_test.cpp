// Screens in and out of the artists' formats and the text sources.
#include <gtest/gtest.h>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/exchange.h"
#include "tools/assetc/core/screen_source.h"

using namespace assetc;

// The images stand in the order of ScreenSlots. One that fails to load is still added, so the
// index of those after it does not shift.
static std::vector<Image> OurScreens() {
    std::vector<Image> images;
    for (int i = 0; i < ScreenSlotCount; ++i) {
        Image image;
        std::string error;
        EXPECT_TRUE(LoadScreen(SOURCE_DIR "/assets", ScreenSlots[i].name, image, error)) << error;
        images.push_back(image);
    }
    return images;
}

// Only the name and the row count are taken over, as an import is told by them how tall the screen
// is. The cells stay out, so what a case compares afterwards can only have come from the import.
static Image Empty(const Image& like) {
    Image image;
    image.name = like.name;
    image.rows = like.rows;
    return image;
}

TEST(Exchange, BinRoundTripKeepsEveryByte) {
    for (const Image& image : OurScreens()) {
        SCOPED_TRACE(image.name);
        std::string bin = ExportBin(image);
        EXPECT_EQ(bin.size(), size_t(image.rows) * 160);
        Image back = Empty(image);
        std::string error;
        ASSERT_TRUE(ImportBin(bin, back, error)) << error;
        EXPECT_EQ(back.bytes, image.bytes);
        // and through the text source the import writes
        Image parsed;
        ASSERT_TRUE(ParseScreen(FormatScreen(back), "round trip", parsed, error)) << error;
        EXPECT_EQ(parsed.bytes, image.bytes);
    }
}

TEST(Exchange, BinOfOtherSizes) {
    // The index follows the order of ScreenSlots; the name check below stops the case if that
    // order changes, before the row numbers further down mislead.
    Image image = Empty(OurScreens()[11]);  // NotSavedScreen, 7 rows
    ASSERT_EQ(image.name, "NotSavedScreen");
    std::string error;
    // 4000 bytes are 25 rows of 160. The page is filled with spaces in 07h, so the 18 rows beyond
    // the screen's 7 are blank and the import may drop them.
    std::string bin(4000, '\0');  // an editor's full 80x25 page
    for (size_t i = 0; i < bin.size(); i += 2) bin[i] = ' ', bin[i + 1] = 0x07;
    bin[0] = 'A', bin[1] = 0x0C;
    EXPECT_TRUE(ImportBin(bin, image, error)) << error;
    EXPECT_EQ(image.Char(1, 1), 'A');
    // Rows count from 1, so byte 7 * 160 = 1120 is the character of row 8, column 1: the first
    // cell that does not fit.
    bin[7 * 160] = 'x';  // row 8 is not blank
    EXPECT_FALSE(ImportBin(bin, image, error));
    EXPECT_NE(error.find("row 8 column 1 lies below the 7 rows"), std::string::npos) << error;
    // 161 bytes is one more than a row and an odd number, so it cannot be made of whole cells.
    EXPECT_FALSE(ImportBin(std::string(161, ' '), image, error));
}

TEST(Exchange, AnsRoundTripShowsTheSameCells) {
    for (const Image& image : OurScreens()) {
        SCOPED_TRACE(image.name);
        std::string ans, error;
        ASSERT_TRUE(ExportAns(image, ans, error)) << error;
        // SAUCE: width 80 and the row count
        ASSERT_GE(ans.size(), 128u);
        // The SAUCE record is the last 128 bytes of the file. Its numbers are stored low byte
        // first, so a width of 80 is 50h 00h at bytes 96 and 97.
        const std::string sauce = ans.substr(ans.size() - 128);
        EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
        EXPECT_EQ(uint8_t(sauce[94]), 1);
        EXPECT_EQ(uint8_t(sauce[96]) | uint8_t(sauce[97]) << 8, 80);
        EXPECT_EQ(uint8_t(sauce[98]) | uint8_t(sauce[99]) << 8, image.rows);
        Image back = Empty(image);
        ASSERT_TRUE(ImportAns(ans, back, error)) << error;
        Image expected = image;
        // A character of 0 looks like a space on the screen and comes back from the ANSI file as
        // one. Only the character bytes are changed, so the colours must still match exactly.
        for (size_t i = 0; i < expected.bytes.size(); i += 2)
            if (expected.bytes[i] == 0) expected.bytes[i] = ' ';
        EXPECT_EQ(back.bytes, expected.bytes);
    }
}

TEST(Exchange, AnsFromAnEditor) {
    Image image;
    image.name = "SentScreen";
    image.rows = 13;
    // bright yellow on blue; a row filled to column 80 with no line end; cursor moves
    std::string ans = "\x1b[1;33;44mAB\x1b[0m\r\n" + std::string(80, '=') + "x\x1b[3;5H\x1b[31m*\x1b[2Cz\x1a junk";
    std::string error;
    ASSERT_TRUE(ImportAns(ans, image, error)) << error;
    EXPECT_EQ(image.Char(1, 1), 'A');
    // ANSI and the PC number their colours differently: 33 is PC colour 6, which bold raises to
    // Eh, and 44 is PC blue, 1, in the high half.
    EXPECT_EQ(image.Attr(1, 1), 0x1E);
    EXPECT_EQ(image.Char(2, 80), '=');
    EXPECT_EQ(image.Char(3, 1), 'x');  // wrapped after column 80
    EXPECT_EQ(image.Char(3, 5), '*');
    EXPECT_EQ(image.Attr(3, 5), 0x04);
    // The star leaves the cursor in column 6, and two columns to the right is 8.
    EXPECT_EQ(image.Char(3, 8), 'z');
    EXPECT_EQ(image.Char(4, 1), ' ');  // nothing after the end-of-file mark
    // Fourteen line feeds from row 1 lead to row 15, below the 13 rows set above.
    std::string tooLong = std::string(14, '\n') + "x";
    EXPECT_FALSE(ImportAns(tooLong, image, error));
}
