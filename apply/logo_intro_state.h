// The intro's steps and state, visible to its tests.
#pragma once
#include <stdint.h>
#include "group_facts.h"  // generated from the group folder: the word's length
#include "platform/pc.h"

extern pc::FarPtr FontPointer;
extern bool PaceWait;
extern bool PaceToggle;
// The group's word and where each of its letters stands (glyphs/widths.txt).
const uint8_t LogoWordLength = LOGO_WORD_LENGTH;
extern const char LogoWord[];
extern const uint16_t LogoLetterX[LogoWordLength];

void GetRomFont(uint8_t selector);
void SetLogoPalette();
void DrawLogoGlyph(char letter, uint16_t x, uint8_t colour);
void BlurScreen();
bool AnimateLogoLetter(char letter, uint16_t x);
void DrawText8x8(const char* text, uint16_t top, uint8_t colour);
bool RunLogoTextPhase();
