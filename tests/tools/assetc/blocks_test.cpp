// The built data blocks: sizes, every piece at its offset, the song in both.
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include "assets/role_fields.h"
#include "assets/layout.h"
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/blocks.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/checker.h"

using namespace assetc;

// A file that cannot be read records a failure here but still returns, with whatever was read. An
// ASSERT cannot stand in a function that returns a value, so each caller checks the size itself
// before it reads at an offset.
static std::vector<uint8_t> Block(const char* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFile(std::string(DATA_DIR) + "/" + name, bytes)) << name;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(OurBlocks, SizesAndScreensAtTheirOffsets) {
    std::vector<uint8_t> apply = Block("apply.dat"), requester = Block("requester.dat");
    // These two stop the case: the loop below compares at fixed offsets, and a block that is too
    // short would be read past its end.
    ASSERT_EQ(apply.size(), layout::apply::DataBytes);
    ASSERT_EQ(requester.size(), layout::requester::DataBytes);
    // The song is the last piece of either block, so its offset plus its length must give the
    // block's whole size.
    EXPECT_EQ(layout::apply::GroupSong + layout::SongBytes, layout::apply::BlockBytes);
    EXPECT_EQ(layout::requester::GroupSong + layout::SongBytes, layout::requester::BlockBytes);
    for (int i = 0; i < ScreenSlotCount; ++i) {
        const ScreenSlot& slot = ScreenSlots[i];
        SCOPED_TRACE(slot.name);
        Image image;
        std::string error;
        ASSERT_TRUE(LoadScreen(SOURCE_DIR "/assets", slot.name, image, error)) << error;
        // A row is 80 cells of a character and an attribute byte, 160 bytes; a slot of 25 rows is
        // thus 4000. The comparison below takes its length from the image, so a wrong row count
        // has to stop here.
        ASSERT_EQ(image.bytes.size(), size_t(slot.rows) * 160);
        // A slot's offset counts from the start of its own program's block, so the block must be
        // chosen before the offset means anything.
        const std::vector<uint8_t>& block = slot.program == ApplyProgram ? apply : requester;
        EXPECT_EQ(std::memcmp(block.data() + slot.offset, image.bytes.data(), image.bytes.size()), 0);
    }
    EXPECT_TRUE(CheckBlocks(apply, requester).empty());
}

TEST(OurBlocks, SongIsTheSameInBothAndEndsInZeros) {
    std::vector<uint8_t> apply = Block("apply.dat"), requester = Block("requester.dat");
    ASSERT_EQ(apply.size(), layout::apply::DataBytes);
    ASSERT_EQ(requester.size(), layout::requester::DataBytes);
    const uint8_t* a = apply.data() + layout::apply::GroupSong;
    const uint8_t* r = requester.data() + layout::requester::GroupSong;
    EXPECT_EQ(std::memcmp(a, r, layout::SongBytes), 0);
    // Counting from 1 back from the end covers the last 13 bytes, the final one included. One copy
    // is enough, as the line above compares the two.
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(a[layout::SongBytes - i], 0) << i;
}

TEST(OurBlocks, GlyphsLetterTableAndFieldCounts) {
    std::vector<uint8_t> apply = Block("apply.dat");
    ASSERT_EQ(apply.size(), layout::apply::DataBytes);
    const uint8_t* table = apply.data() + layout::apply::LogoLetterTable;
    std::string word = LogoWord;  // the intro looks its letters up in upper case
    for (char& c : word) c = char(std::toupper(uint8_t(c)));
    for (int k = 0; k < 26; ++k) {
        char letter = char('A' + k);
        // A letter the word does not use has FFh in the table in place of a glyph's number; the
        // others go on to have their glyph compared.
        if (word.find(letter) == std::string::npos) {
            EXPECT_EQ(table[k], 0xFF) << letter;
            continue;
        }
        // This must stop the case, since the number is multiplied into an offset below: a stray
        // FFh would point 255 * 900 = 229500 bytes past the first glyph.
        ASSERT_LT(table[k], layout::apply::GlyphCount) << letter;
        std::string source;
        Glyph glyph{};
        std::string error;
        ASSERT_TRUE(ReadFile(GlyphPath(SOURCE_DIR "/assets", letter), source));
        ASSERT_TRUE(ParseGlyph(source, "glyph", glyph, error)) << error;
        EXPECT_EQ(std::memcmp(apply.data() + layout::apply::LogoGlyphs + table[k] * 900, glyph.data(), 900), 0) << letter;
    }
    EXPECT_EQ(GlyphLetters().size(), layout::apply::GlyphCount);
    for (uint32_t i = 0; i < layout::apply::GlyphCount * layout::apply::GlyphBytes; ++i)
        EXPECT_LE(apply[layout::apply::LogoGlyphs + i], 1);
    for (int role = Artist; role <= HqDistro; ++role) {
        // The table starts at Artist, so that role's count is at offset 0 and the next role's at
        // 2. Each count is two bytes, low byte first: 11h 00h reads as 17.
        const uint8_t* w = apply.data() + layout::apply::FieldCounts + 2 * (role - Artist);
        EXPECT_EQ(w[0] | w[1] << 8, RoleForms[role].fieldCount) << RoleForms[role].name;
    }
}

TEST(Blocks, TheSongCheckWantsItsSizeAndZeroTail) {
    std::vector<uint8_t> song;
    std::string readError;
    ASSERT_TRUE(ReadSong(DATA_DIR "/groupsong.hsc", song, readError)) << readError;
    EXPECT_TRUE(CheckSong(song).empty());
    // The song is 21184 bytes, so this is its last byte, within the zero tail. The size stays
    // right, which leaves the tail as the one thing to refuse.
    song[21183] = 1;
    EXPECT_FALSE(CheckSong(song).empty());
    std::string error;
    EXPECT_FALSE(ReadSong(SOURCE_DIR "/CMakeLists.txt", song, error));
    EXPECT_NE(error.find("expected 21184"), std::string::npos) << error;
}
