// The request form: the field editor's requester settings, the yes/no fields and
// the form loop over the field table.
#pragma once
#include <stdint.h>
#include "display/editor.h"

// Yellow text on light grey F9h dots, as the form art draws an empty cell.
extern const EditorVariant RequesterEditorVariant;

// Up on the request form: a ring of 25 fields, and Up from 14 passes over
// the something-else text (13) while its switch is off. Down is the plain ring.
void RequestFieldUp(uint8_t fieldCount);

const uint8_t YesMark = 0xFE;
const uint8_t NoMark = ' ';
const uint8_t MarkColour = 14;

// Flips a yes/no flag on every character key; Enter, Up and Down move CurrentField.
// Returns true only after Esc.
bool ToggleField(uint8_t Column, uint8_t Row, uint8_t* flag);

// One run of the form: returns on Esc (CurrentField 1..25) or past field 25 (26).
void EditRequestForm();
