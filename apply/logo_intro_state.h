// The intro's steps and state, visible to its tests.
#pragma once
#include <stdint.h>
#include "platform/pc.h"

extern pc::FarPtr FontPointer;
extern bool PaceWait;
extern bool PaceToggle;
extern const char LogoWord[];
extern const uint16_t LogoLetterX[11];

void GetRomFont(uint8_t selector);
void SetLogoPalette();
void DrawLogoGlyph(char letter, uint16_t x, uint8_t colour);
void BlurScreen();
bool AnimateLogoLetter(char letter, uint16_t x);
void DrawText8x8(const char* text, uint16_t top, uint8_t colour);
bool RunLogoTextPhase();
