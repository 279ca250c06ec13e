// The info pager: InfoPage scrolls by scan line through the CRTC start address and
// preset row scan, its help line shown as a split-screen panel at the bottom.
#include "apply/info_pager.h"
#include "apply/info_pager_state.h"
#include "assets/layout.h"
#include "display/toolkit.h"
#include "platform/pc.h"

uint16_t TopLine;
ScrollPositionRecord ScrollPosition;
uint16_t StepCounter;

namespace {
const uint8_t Forward = 0;
const uint8_t Backward = 1;
const uint16_t PageRows = 24;
const uint16_t FirstTopLine = 1;
// At the last top line the window's bottom row is the page's last row.
const uint16_t LastTopLine = layout::apply::InfoPageRows - PageRows;
// PgDn takes a whole page only while it ends three rows short of the end or more
// (from 7 on our 58 rows); PgUp only while it ends below the first row (from 26).
const int16_t PageDownWhole = int16_t(LastTopLine - PageRows - 3);
const uint16_t PageUpWhole = FirstTopLine + PageRows + 1;
const uint16_t StepsPerRow = 15;
const uint16_t CellsPerRow = 80;
const uint16_t PanelScanLines = 16;

// Scan codes as port 60h holds them while a key is down.
const uint8_t KeyEsc = 0x01, KeyHome = 0x47, KeyUp = 0x48, KeyPgUp = 0x49, KeyEnd = 0x4F,
              KeyDown = 0x50, KeyPgDn = 0x51;

void StartRowChanged() { SetStartAddress(uint16_t(ScrollPosition.StartRow * CellsPerRow)); }

// A row move: 15 steps in one direction, StepCounter counting them.
void RowMove(uint8_t direction, void (*step)(uint8_t, ScrollPositionRecord&)) {
    for (StepCounter = 1; StepCounter <= StepsPerRow; StepCounter++) step(direction, ScrollPosition);
    if (direction == Forward) TopLine++;
    else TopLine--;
}

void RowsForwardUntil(uint16_t line) {
    while (TopLine < line) RowMove(Forward, ScrollStep);
}

void RowsBackwardUntil(uint16_t line) {
    while (TopLine > line) RowMove(Backward, ScrollStep);
}

// The help line rises as the bottom scan lines of the screen: 399 (none) to 383
// (one text row), and sinks back from 384 to 400, one line a retrace.
void PanelIn() { SlideSplitScanLine(399, 399 - PanelScanLines, 1); }
void PanelOut() { SlideSplitScanLine(400 - PanelScanLines, 400, 1); }

}  // namespace

void ScrollStep(uint8_t direction, ScrollPositionRecord& position) {
    SetPresetRowScan(position.NextScan);
    if (direction == Forward) {
        if (position.NextScan >= 15) {
            position.NextScan = 0;
            position.StartRow++;
            StartRowChanged();
            WaitRetrace();
            SetPresetRowScan(0);
        }
        position.NextScan++;
    } else if (direction == Backward) {
        if (position.NextScan == 0) {
            position.NextScan = 15;
            position.StartRow--;
            StartRowChanged();
            WaitRetrace();
            SetPresetRowScan(15);
        }
        position.NextScan--;
    }
}

void ScrollStepPaced(uint8_t direction, ScrollPositionRecord& position) {
    ScrollStep(direction, position);
    // Odd steps wait once more: forward 1..13, backward 3..15, so a line move takes
    // eight retraces in either direction.
    bool odd = StepCounter & 1;
    if (direction == Forward && odd && StepCounter <= 13) WaitRetrace();
    if (direction == Backward && odd && StepCounter >= 3) WaitRetrace();
}

void LineDown() {
    if (TopLine < LastTopLine) RowMove(Forward, ScrollStepPaced);
}

void LineUp() {
    if (TopLine > FirstTopLine) RowMove(Backward, ScrollStepPaced);
}

void PageDown() {
    if (int16_t(TopLine) <= PageDownWhole) RowsForwardUntil(uint16_t(TopLine + PageRows));
    else RowsForwardUntil(LastTopLine);
}

void PageUp() {
    if (TopLine >= PageUpWhole) RowsBackwardUntil(uint16_t(TopLine - PageRows));
    else RowsBackwardUntil(FirstTopLine);
}

void GoEnd() { RowsForwardUntil(LastTopLine); }
void GoHome() { RowsBackwardUntil(FirstTopLine); }

void RunInfoPager() {
    TopLine = FirstTopLine;
    ScrollPosition.StartRow = 0;
    ScrollPosition.NextScan = 0;

    // The reset run, unseen under the white palette: it leaves the window on row 1,
    // scan line 2, the position every backward move rests on.
    for (StepCounter = 1; StepCounter <= 31; StepCounter++) ScrollStep(Forward, ScrollPosition);
    for (StepCounter = 1; StepCounter <= 15; StepCounter++) ScrollStep(Backward, ScrollPosition);

    pc::CopyFar(pc::TextMemory, pc::DataAt(layout::apply::InfoPage), layout::apply::InfoPageBytes);
    FadeDownToSaved();
    PanelIn();

    for (;;) {
        FlushKeyboard();
        uint8_t key = pc::In(0x60);
        switch (key) {
            case KeyDown: LineDown(); break;
            case KeyUp: LineUp(); break;
            case KeyPgDn: PageDown(); break;
            case KeyPgUp: PageUp(); break;
            case KeyEnd: GoEnd(); break;
            case KeyHome: GoHome(); break;
            default: break;
        }
        if (key == KeyEsc) break;
    }

    PanelOut();
    FadeToBlack();
    SetStartAddress(0);
    SetPresetRowScan(0);
    pc::FillFarWords(pc::TextMemory, 0x0720, layout::apply::InfoPageBytes / 2);
}

void ResetInfoPager() {
    TopLine = 0;
    ScrollPosition = {};
    StepCounter = 0;
}
