// Where each built-in piece lies in its program's read-only data block. Every
// offset is a multiple of 16, so a piece is reached as its own segment, offset 0.
#pragma once
#include <stdint.h>
#include "replay/hsc_format.h"

namespace layout {

const uint16_t RowBytes = 160;
const uint32_t SongBytes = hsc::SongBytes;

// apply: nine screens and the song (60,864 bytes), then the logo glyphs, their
// letter table and the five field counts.
namespace apply {
const uint32_t TitleScreen = 0;             // 25 rows
const uint32_t InfoPage = 4000;             // 58 rows
const uint32_t FarewellScreen = 13280;      // 15 rows
const uint32_t RoleMenuScreen = 15680;      // 25 rows
const uint32_t ArtistFormScreen = 19680;    // 25 rows each
const uint32_t CoderFormScreen = 23680;
const uint32_t CourierFormScreen = 27680;
const uint32_t ComposerFormScreen = 31680;
const uint32_t HqDistroFormScreen = 35680;
const uint32_t GroupSong = 39680;
const uint32_t BlockBytes = 60864;
const uint32_t LogoGlyphs = 60864;          // GlyphCount glyphs of 900 bytes
const uint32_t GlyphBytes = 900;
const uint32_t GlyphCount = 10;             // S O L V E R N A X I
const uint32_t LogoLetterTable = 69872;     // 26 bytes, 'A'..'Z': glyph index or FFh
const uint32_t FieldCounts = 69904;         // five 16-bit words
const uint32_t DataBytes = 69920;

// How much of each image the programs copy: its rows times 160.
const uint16_t TitleScreenBytes = 25 * RowBytes;
const uint16_t InfoPageBytes = 58 * RowBytes;
const uint16_t FarewellScreenBytes = 15 * RowBytes;
const uint16_t RoleMenuScreenBytes = 25 * RowBytes;
const uint16_t FormScreenBytes = 25 * RowBytes;  // each of the five role forms
}  // namespace apply

// requester: four screens and the song (28,864 bytes).
namespace requester {
const uint32_t HeaderStrip = 0;             // 3 rows
const uint32_t RequestFormScreen = 480;     // 25 rows
const uint32_t NotSavedScreen = 4480;       // 7 rows
const uint32_t SentScreen = 5600;           // 13 rows
const uint32_t GroupSong = 7680;
const uint32_t BlockBytes = 28864;
const uint32_t DataBytes = 28864;

const uint16_t HeaderStripBytes = 3 * RowBytes;
const uint16_t RequestFormScreenBytes = 25 * RowBytes;
const uint16_t NotSavedScreenBytes = 7 * RowBytes;
const uint16_t SentScreenBytes = 13 * RowBytes;
}  // namespace requester

}  // namespace layout
