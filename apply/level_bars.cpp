// The nine level bars over the title art: only attributes change, lit cells take
// the title's background (dark grey colour 2 where it is black), unlit cells the
// title's own colours, from nibble tables built once from the title image.
#include "apply/title.h"
#include "platform/pc.h"

uint8_t MusicState[40];
uint8_t TitleLowNibbles[4000];
uint8_t TitleHighNibbles[4000];

namespace {
const uint8_t BarCount = 9;
const uint8_t BarWidth = 7;
const uint8_t BottomRow = 24;
const uint8_t TopRow = 9;
const uint8_t MaxLit = 15;
const uint8_t LevelNone = 0xFF;  // the channel has not played a note, or its level ran out
const uint8_t LitBlackBackground = 2;
const uint8_t FirstLevelByte = 17;  // byte 17 + k is channel k's level

uint16_t AttributeOffset(uint8_t column, uint8_t row) {
    return uint16_t((row - 1) * 160 + (column - 1) * 2 + 1);
}

void PaintRow(uint8_t firstColumn, uint8_t row, bool lit) {
    for (uint8_t column = firstColumn; column < firstColumn + BarWidth; column++) {
        uint16_t offset = AttributeOffset(column, row);
        uint8_t high = TitleHighNibbles[offset];
        uint8_t low = TitleLowNibbles[offset];
        uint8_t background = (lit && high == 0) ? LitBlackBackground : high;
        pc::PokeB(pc::TextMemory + offset, uint8_t((background % 8) * 16 + low));
    }
}
}  // namespace

void BuildColourMap() {
    for (uint16_t offset = 0; offset < 4000; offset++) {
        uint8_t b = pc::PeekB(pc::TextMemory + offset);
        TitleHighNibbles[offset] = b / 16;
        TitleLowNibbles[offset] = b % 16;
    }
}

void DrawLevelBars() {
    for (uint8_t k = 1; k <= BarCount; k++) {
        uint8_t level = MusicState[FirstLevelByte + k];
        if (level == LevelNone) continue;
        uint8_t firstColumn = uint8_t(8 * k - 3);
        uint8_t lit = level < MaxLit ? level : MaxLit;
        for (uint8_t row = BottomRow; row > BottomRow - lit; row--) PaintRow(firstColumn, row, true);
        if (level <= MaxLit)
            for (uint8_t row = uint8_t(BottomRow - level); row >= TopRow; row--) PaintRow(firstColumn, row, false);
    }
}
