// The pager's scroller state and steps, visible to its tests.
#pragma once
#include <stdint.h>

struct ScrollPositionRecord {
    int32_t StartRow;  // page row programmed as the start address
    uint8_t NextScan;  // preset row scan the next step programs first
};

extern uint16_t TopLine;
extern ScrollPositionRecord ScrollPosition;
extern uint16_t StepCounter;

void ScrollStep(uint8_t direction, ScrollPositionRecord& position);
void ScrollStepPaced(uint8_t direction, ScrollPositionRecord& position);
void LineDown();
void LineUp();
void PageDown();
void PageUp();
void GoEnd();
void GoHome();
