// Where each built-in piece lies in its program's read-only data block. Every
// offset follows from the pieces before it, and every one is a multiple of 16, so
// a piece is reached as its own segment, offset 0. The rows of the info page and
// the sent screen are the group's (their .screen sources, through groupc); the
// glyphs are one for each distinct letter of the group's word.
#pragma once
#include <stdint.h>
#include "base/screen.h"
#include "group_facts.h"  // generated from the group folder: the word, two screens' rows
#include "replay/hsc_format.h"

namespace layout {

const uint16_t RowBytes = base::TextColumns * 2;
const uint32_t SongBytes = hsc::SongBytes;

constexpr uint32_t Align16(uint32_t offset) { return (offset + 15) / 16 * 16; }
constexpr uint32_t After(uint32_t offset, uint32_t rows) { return offset + rows * RowBytes; }

// The distinct letters of a word, A..Z whatever their case: the intro's glyphs.
constexpr uint32_t DistinctLetters(const char* word) {
    bool seen[26] = {};
    uint32_t count = 0;
    for (const char* p = word; *p; ++p) {
        int k = (*p >= 'a' && *p <= 'z') ? *p - 'a' : *p - 'A';
        if (k >= 0 && k < 26 && !seen[k]) seen[k] = true, ++count;
    }
    return count;
}

// apply: nine screens and the song (60,864 bytes for us), then the logo glyphs,
// their letter table and the five field counts.
namespace apply {
// Each image's rows (its .screen source is checked against them) and how much
// of it the programs copy.
const uint16_t TitleScreenRows = base::TextRows;
const uint16_t InfoPageRows = INFO_PAGE_ROWS;
const uint16_t FarewellScreenRows = 15;
const uint16_t RoleMenuScreenRows = base::TextRows;
const uint16_t FormScreenRows = base::TextRows;  // each of the five role forms
const uint16_t TitleScreenBytes = TitleScreenRows * RowBytes;
const uint16_t InfoPageBytes = InfoPageRows * RowBytes;
const uint16_t FarewellScreenBytes = FarewellScreenRows * RowBytes;
const uint16_t RoleMenuScreenBytes = RoleMenuScreenRows * RowBytes;
const uint16_t FormScreenBytes = FormScreenRows * RowBytes;

const uint32_t TitleScreen = 0;
const uint32_t InfoPage = After(TitleScreen, TitleScreenRows);
const uint32_t FarewellScreen = After(InfoPage, InfoPageRows);
const uint32_t RoleMenuScreen = After(FarewellScreen, FarewellScreenRows);
const uint32_t ArtistFormScreen = After(RoleMenuScreen, RoleMenuScreenRows);
const uint32_t CoderFormScreen = After(ArtistFormScreen, FormScreenRows);
const uint32_t CourierFormScreen = After(CoderFormScreen, FormScreenRows);
const uint32_t ComposerFormScreen = After(CourierFormScreen, FormScreenRows);
const uint32_t HqDistroFormScreen = After(ComposerFormScreen, FormScreenRows);
const uint32_t GroupSong = After(HqDistroFormScreen, FormScreenRows);
const uint32_t BlockBytes = GroupSong + SongBytes;

const uint32_t GlyphBytes = 900;  // 30 rows of 30 pixels
const uint32_t GlyphCount = DistinctLetters(GROUP_WORD);
const uint32_t LetterTableBytes = 26;  // 'A'..'Z': glyph index or FFh
const uint32_t FieldCountBytes = 10;   // five 16-bit words
const uint32_t LogoGlyphs = Align16(BlockBytes);
const uint32_t LogoLetterTable = Align16(LogoGlyphs + GlyphCount * GlyphBytes);
const uint32_t FieldCounts = Align16(LogoLetterTable + LetterTableBytes);
const uint32_t DataBytes = Align16(FieldCounts + FieldCountBytes);
}  // namespace apply

// requester: four screens and the song (28,864 bytes for us).
namespace requester {
const uint16_t HeaderStripRows = 3;
const uint16_t RequestFormScreenRows = base::TextRows;
const uint16_t NotSavedScreenRows = 7;
const uint16_t SentScreenRows = SENT_SCREEN_ROWS;
const uint16_t HeaderStripBytes = HeaderStripRows * RowBytes;
const uint16_t RequestFormScreenBytes = RequestFormScreenRows * RowBytes;
const uint16_t NotSavedScreenBytes = NotSavedScreenRows * RowBytes;
const uint16_t SentScreenBytes = SentScreenRows * RowBytes;

const uint32_t HeaderStrip = 0;
const uint32_t RequestFormScreen = After(HeaderStrip, HeaderStripRows);
const uint32_t NotSavedScreen = After(RequestFormScreen, RequestFormScreenRows);
const uint32_t SentScreen = After(NotSavedScreen, NotSavedScreenRows);
const uint32_t GroupSong = After(SentScreen, SentScreenRows);
const uint32_t BlockBytes = GroupSong + SongBytes;
const uint32_t DataBytes = BlockBytes;
}  // namespace requester

}  // namespace layout
