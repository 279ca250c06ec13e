// The logo intro in mode 13h: the word drawn and blurred under a white palette,
// revealed, each letter flaring in turn, two sweeping lines, a text line and a
// pulsing prompt. Most of it is palette work; the drawing happens unseen.
#include "apply/logo_intro.h"
#include "apply/logo_intro_state.h"
#include "assets/layout.h"
#include "display/toolkit.h"
#include "group_facts.h"  // generated from the group file: the word, the name, the colours
#include "platform/console.h"
#include "platform/pc.h"

pc::FarPtr FontPointer;
bool PaceWait;
bool PaceToggle;

const char LogoWord[] = GROUP_WORD;
const uint16_t LogoLetterX[LogoWordLength] = {LOGO_LETTER_X};

namespace {
const uint16_t ScreenWidth = 320;
const uint16_t LogoTop = 85;
const uint16_t BlurredBytes = 63680;  // all but the last row
const uint8_t EscMake = 0x01;

bool EscHeld() { return pc::In(0x60) == EscMake; }

// A DAC entry at `level` of 63 along the ramp from black to a colour at full strength.
struct FullColour {
    uint8_t red, green, blue;
};
const FullColour LetterColour = {GROUP_INTRO_LETTERS};
const FullColour TextColour = {GROUP_INTRO_TEXT};
const FullColour PromptColour = {GROUP_INTRO_PROMPT};

void SetRampEntry(uint8_t entry, uint8_t level, FullColour c) {
    SetDacEntry(entry, uint8_t(level * c.red / 63), uint8_t(level * c.green / 63), uint8_t(level * c.blue / 63));
}

void Pixel(uint16_t x, uint16_t y, uint8_t colour) {
    pc::PokeB(pc::FrameBuffer + uint16_t(y * ScreenWidth + x), colour);
}

// Glyph rows of the current letter, fetched once per draw.
uint8_t Glyph[layout::apply::GlyphBytes];

void PacedFrame() {
    if (PaceWait) WaitRetrace();
    if (PaceToggle) PaceWait = !PaceWait;
    PaceToggle = !PaceToggle;
}

// A pulse half: entry 101 through n = from..to; a waiting key ends it early.
void Pulse(int16_t from, int16_t to) {
    int16_t step = from < to ? 1 : -1;
    for (int16_t n = from;; n = int16_t(n + step)) {
        WaitRetrace();
        SetRampEntry(101, uint8_t(n), PromptColour);
        if (con::KeyPressed() || n == to) return;
    }
}
}  // namespace

void GetRomFont(uint8_t selector) {
    pc::Regs r = {};
    r.ax = 0x1130;
    r.bx = uint16_t(selector << 8);
    pc::Interrupt(0x10, r);
    FontPointer = pc::Far(r.es, r.bp);
}

void SetLogoPalette() {
    for (uint8_t i = 0; i < 64; i++) SetRampEntry(i, i, LetterColour);
    SetDacEntry(100, 0, 0, 0);
    SetDacEntry(101, 0, 0, 0);
}

void DrawLogoGlyph(char letter, uint16_t x, uint8_t colour) {
    uint8_t upper = con::UpCase(uint8_t(letter));
    if (upper < 'A' || upper > 'Z') return;
    uint8_t glyph = pc::PeekB(pc::DataAt(layout::apply::LogoLetterTable) + uint16_t(upper - 'A'));
    if (glyph >= layout::apply::GlyphCount) return;
    pc::CopyFromFar(Glyph, pc::DataAt(layout::apply::LogoGlyphs + glyph * layout::apply::GlyphBytes),
                    sizeof Glyph);
    // Offsets, not (x, y): a column past 319 runs on into the next pixel row.
    for (uint16_t i = 0; i < 30; i++)
        for (uint16_t j = 0; j < 30; j++)
            if (Glyph[j * 30 + i])
                pc::PokeB(pc::FrameBuffer + uint16_t((LogoTop + j) * ScreenWidth + x + 2 + i), colour);
}

void BlurScreen() {
    // Row by row through a near copy of the row and the one below it: both
    // neighbours of a pixel lie ahead of it, so they still hold the values of
    // before the pass, exactly as an in-place pass over the frame buffer.
    static uint8_t rows[2 * ScreenWidth];
    pc::CopyFromFar(rows, pc::FrameBuffer, sizeof rows);
    for (uint16_t top = 0; top < BlurredBytes; top = uint16_t(top + ScreenWidth)) {
        for (uint16_t p = 0; p < ScreenWidth; p++) {
            uint16_t sum = uint16_t(rows[p] + rows[p + 1] + 2 * rows[p + ScreenWidth]);
            rows[p] = uint8_t(sum / 4);
        }
        pc::CopyToFar(pc::FrameBuffer + top, rows, ScreenWidth);
        for (uint16_t p = 0; p < ScreenWidth; p++) rows[p] = rows[p + ScreenWidth];
        uint16_t below = uint16_t(top + 2 * ScreenWidth);
        if (below < 64000) pc::CopyFromFar(rows + ScreenWidth, pc::FrameBuffer + below, ScreenWidth);
    }
}

bool AnimateLogoLetter(char letter, uint16_t x) {
    PaceWait = true;
    PaceToggle = true;
    uint8_t colour = 63;
    for (;;) {
        PacedFrame();
        DrawLogoGlyph(letter, x, colour);
        colour--;
        if (EscHeld()) return true;
        if (colour == 0) return false;
    }
}

void DrawText8x8(const char* text, uint16_t top, uint8_t colour) {
    uint16_t length = 0;
    while (text[length]) length++;
    if (length == 0) return;
    uint16_t xoff = uint16_t((ScreenWidth - 8 * length) / 2);
    for (uint16_t i = 0; i < length; i++) {
        pc::FarPtr rowsOfChar = FontPointer + uint16_t(8 * uint8_t(text[i]));
        for (uint16_t r = 0; r < 8; r++) {
            uint8_t bits = pc::PeekB(rowsOfChar + r);
            for (uint16_t k = 0; k < 8; k++)
                if (bits & (0x80 >> k)) Pixel(uint16_t(xoff + 8 * i + k), uint16_t(top + r), colour);
        }
    }
}

bool RunLogoTextPhase() {
    DrawText8x8("^ " GROUP_NAME " ^ APPLiCATiON ^ CENTER ^", 160, 100);
    PaceWait = true;
    PaceToggle = true;
    for (uint16_t n = 0; n < ScreenWidth; n++) {
        PacedFrame();
        Pixel(n, 168, 42);
        Pixel(uint16_t(319 - n), 158, 42);
        if (EscHeld()) return true;
    }
    for (uint8_t n = 0; n < 64; n++) {
        WaitRetrace();
        SetRampEntry(100, n, TextColour);
        if (EscHeld()) return true;
    }
    DrawText8x8("PRESS A KEY!", 192, 101);
    FlushKeyboard();
    do {
        Pulse(0, 63);
        Pulse(63, 0);
    } while (!con::KeyPressed());
    return false;
}

void LogoIntro() {
    GetRomFont(3);
    SetVideoMode(0x13);
    SetLogoPalette();
    SavePalette();
    for (uint16_t i = 0; i < 256; i++) SetDacEntry(uint8_t(i), 63, 63, 63);
    for (uint8_t k = 0; k < LogoWordLength; k++) DrawLogoGlyph(LogoWord[k], LogoLetterX[k], 63);
    BlurScreen();
    BlurScreen();
    FadeDownToSaved();
    bool escaped = false;
    for (uint8_t k = 0; k < LogoWordLength && !escaped; k++) escaped = AnimateLogoLetter(LogoWord[k], LogoLetterX[k]);
    if (!escaped) RunLogoTextPhase();
    FadeToBlack();
    SetVideoMode(3);
    FlushKeyboard();
}

void ResetLogoIntro() {
    FontPointer = {};
    PaceWait = PaceToggle = false;
}
