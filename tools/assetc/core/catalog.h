// Every built-in screen: which program carries it, where it lies in that
// program's block and how many rows it has. The offsets come from assets/layout.h.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace assetc {

enum Program { ApplyProgram, RequesterProgram };

struct ScreenSlot {
    const char* name;
    Program program;
    uint32_t offset;
    int rows;
};

extern const ScreenSlot ScreenSlots[];
extern const int ScreenSlotCount;
const ScreenSlot* FindSlot(const std::string& name);
// The name of the screen at this offset of apply's block (a role form's, say).
const char* ApplyScreenAt(uint32_t offset);

// The word the logo intro draws, as the group file spells it; its glyphs are its
// distinct letters, in capitals, in the order the intro first meets them.
extern const char LogoWord[];
char LogoLetter(int k);  // letter k of the word as its glyph is named
std::string GlyphLetters();

}  // namespace assetc
