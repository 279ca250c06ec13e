// What one frame of each retrace-paced loop costs, and the calls around them.
// Every body calls the programs' own procedures (the fade step and the melt pass
// through the toolkit's single steps), and the whole fade and melt are measured
// as well, in frames, to show each step keeps to its retrace.
#include "tools/bench/workloads.h"
#include "apply/info_pager_state.h"
#include "apply/logo_intro_state.h"
#include "assets/role_fields.h"
#include "apply/role_form.h"
#include "apply/level_bars.h"
#include "apply/title.h"
#include "assets/layout.h"
#include "display/editor.h"
#include "display/toolkit.h"
#include "display/toolkit_steps.h"
#include "platform/console.h"
#include "platform/pc.h"
#include "replay/music.h"
#include "requester/panel.h"

namespace bench {

namespace {
const uint16_t ScreenBytes = 4000;
const uint16_t TextPageBytes = 8000;  // what the melt walks: the whole 8000-byte page
const uint8_t Channels = 9;
const uint8_t LoudestBar = 15;

// ---- keys into the BIOS buffer (INT 16h AH=05h), as if typed ----
void Stuff(uint8_t scan, uint8_t ascii) {
    pc::Regs r = {};
    r.ax = 0x0500;
    r.cx = uint16_t(scan << 8 | ascii);
    pc::Interrupt(0x16, r);
}
const uint8_t ScanHome = 0x47, ScanX = 0x2D, ScanEnter = 0x1C;

// ---- title loop ----
uint8_t Scratch[MusicStateSize];

void PrepareTitle(uint16_t) {
    SetVideoMode(3);
    pc::CopyFar(pc::TextMemory, pc::DataAt(layout::apply::TitleScreen), ScreenBytes);
    BuildColourMap();
    FlushKeyboard();
}

void TitleFrame(uint16_t) {
    MusicGetState(Scratch);
    for (uint8_t k = 0; k < Channels; k++) MusicState[StateLevels + k] = LoudestBar;
    DrawLevelBars();
    ReadTitleKey();
}

void LevelBarsOnly(uint16_t) { DrawLevelBars(); }

// ---- fade step: the toolkit's own step, fade to white from entry 0 ----
void FadeStepToWhite(uint16_t) { FadeStep(ToWhite, 0); }

void PrepareBlackPalette(uint16_t) { BlackoutPalette(); }
void WholeFadeToWhite(uint16_t) { FadeToWhite(); }

// ---- melt pass: every byte one code point towards blank grey, then the copy ----
// Ten code points off blank grey everywhere, so every byte moves in every pass
// (the worst case); the real melt of such a page takes ten passes.
const uint8_t MeltDistance = 10;

void PrepareMeltScreen(uint16_t) {
    pc::FillFarWords(pc::TextMemory, uint16_t((0x07 + MeltDistance) << 8 | (0x20 + MeltDistance)),
                     TextPageBytes / 2);
}

void PrepareMelt(uint16_t) {
    PrepareMeltScreen(0);
    MeltLoad();
}

// What DOS leaves after a full screen of colourful art: the 25 visible rows all
// off blank, the page behind them blank as the mode set cleared it.
void PrepareMeltVisiblePage(uint16_t) {
    PrepareMeltScreen(0);
    pc::FillFarWords(pc::TextMemory + TextPageBytes / 2, 0x0720, TextPageBytes / 4);
    MeltLoad();
}

// One pass of the toolkit's melt: every byte one code point, then the copy.
void MeltPass(uint16_t) {
    MeltStep();
    MeltShow();
}

void WholeMelt(uint16_t) { MeltClear(); }

// ---- info pager: a step within one text row (no start-address change) ----
void PagerStep(uint16_t i) {
    ScrollPosition.StartRow = 1;
    ScrollPosition.NextScan = uint8_t(2 + i % 12);
    ScrollStep(0, ScrollPosition);
}

void PrepareLineDown(uint16_t) {
    TopLine = 1;
    ScrollPosition.StartRow = 1;
    ScrollPosition.NextScan = 2;
}

void WholeLineDown(uint16_t) { LineDown(); }

// ---- requester panel: the two split-line moves of one frame ----
void PanelStepPair(uint16_t i) {
    uint16_t n = uint16_t(i % 24 * 2);
    SplitScanLine = uint16_t(LastScanLine - n);
    ApplySplitScanLine();
    SplitScanLine = uint16_t(LastScanLine - n - 1);
    ApplySplitScanLine();
}

void WholePanelIn(uint16_t) { SlidePanelIn(); }
void PanelAway(uint16_t) {
    SplitScanLine = 400;
    ApplySplitScanLine();
}

// ---- field editor: the longest field of the artist's form, one short of full ----
RoleField LongestField() {
    const RoleForm& form = RoleForms[Artist];
    RoleField longest = GeneralFields[0];
    for (uint8_t n = 0; n + GeneralFieldCount < form.fieldCount; n++)
        if (form.ownFields[n].maxLength > longest.maxLength) longest = form.ownFields[n];
    return longest;
}

uint8_t FieldText[256];
uint8_t EntryText[256];

void PrepareField(bool insert) {
    FlushKeyboard();
    RoleField f = LongestField();
    EntryText[0] = uint8_t(f.maxLength - 1);
    for (uint8_t i = 1; i <= EntryText[0]; i++) EntryText[i] = uint8_t('a' + i % 26);
    Stuff(ScanHome, 0);
    if (insert) Stuff(ScanX, 'x');
    Stuff(ScanEnter, 0x0D);
}
void PrepareFieldEntry(uint16_t) { PrepareField(false); }
void PrepareFieldInsert(uint16_t) { PrepareField(true); }

void EditField(uint16_t) {
    RoleField f = LongestField();
    FieldLineEditor(ApplyEditorVariant, f.column, f.row, f.maxLength, EntryText, 1, FieldText);
}

// ---- logo intro ----
void PrepareLogo(uint16_t) {
    SetVideoMode(0x13);
    SetLogoPalette();
}

void LogoGlyph(uint16_t i) {
    uint8_t k = uint8_t(i % LogoWordLength);
    DrawLogoGlyph(LogoWord[k], LogoLetterX[k], 63);
}

void BlurTwice(uint16_t) {
    BlurScreen();
    BlurScreen();
}

void PrepareText(uint16_t) { SetVideoMode(3); }

void Nothing(uint16_t) {}
}  // namespace

const Workload Workloads[] = {
    {"title frame: state, 9 bars at 15, key test", Nothing, PrepareTitle, TitleFrame, 20, PerFrame, -1},
    {"  of it DrawLevelBars (1008 cells)", Nothing, PrepareTitle, LevelBarsOnly, 20, PerFrame, -1},
    {"fade step (256 DAC entries)", Nothing, PrepareBlackPalette, FadeStepToWhite, 20, PerFrame, -1},
    {"FadeToWhite, all 64 steps", PrepareBlackPalette, Nothing, WholeFadeToWhite, 1, InFrames, -1},
    {"MeltClear pass, all 8000 bytes off blank", Nothing, PrepareMelt, MeltPass, 20, PerFrame, -1},
    {"MeltClear pass, the 25 visible rows off blank", Nothing, PrepareMeltVisiblePage, MeltPass, 20, PerFrame, -1},
    {"MeltClear, 10 passes", PrepareMeltScreen, Nothing, WholeMelt, 1, InFrames, -1},
    {"info pager ScrollStep", Nothing, Nothing, PagerStep, 50, PerFrame, -1},
    {"info pager LineDown (15 steps)", PrepareLineDown, Nothing, WholeLineDown, 1, InFrames, -1},
    {"requester panel step pair", Nothing, Nothing, PanelStepPair, 50, PerFrame, -1},
    {"requester SlidePanelIn (49 steps)", PanelAway, Nothing, WholePanelIn, 1, InFrames, -1},
    {"  field editor entry, Home, Enter", Nothing, PrepareFieldEntry, EditField, 10, PerFrame, -1},
    {"field editor insertion, 66-char field", Nothing, PrepareFieldInsert, EditField, 10, PerFrame,
     10},
    {"logo DrawLogoGlyph (one letter)", PrepareLogo, Nothing, LogoGlyph, 22, PerFrame, -1},
    {"logo BlurScreen twice", PrepareLogo, Nothing, BlurTwice, 2, PerFrame, -1},
};
const uint8_t WorkloadCount = sizeof Workloads / sizeof Workloads[0];

void LeaveGraphics() { PrepareText(0); }

}  // namespace bench
