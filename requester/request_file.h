// The request file: the group's fixed lines around the answers; for a group of
// four boards 49 lines of DOS text, 50 with the something-else text.
#pragma once
#include <stdint.h>
#include "platform/console.h"

extern const char RequestFileName[];  // "YOURNAME.REQ", in the current directory
extern con::TextFile RequestFile;

// "yup" or "nope", then the end of the line.
void WriteYesNo(uint8_t flag);

// Creates (or replaces) the file and writes the request. Returns 0, or the DOS error
// when the file could not be created; a later failure ends the program through the
// console's I/O error report.
uint16_t WriteRequestFile();
void ResetRequestFile();
