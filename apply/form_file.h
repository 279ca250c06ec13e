// The application file: every answer, named after the alias; 65 lines of DOS text
// for a group of four boards (each board one line).
#pragma once
#include <stdint.h>
#include "platform/text.h"

// The alias made into a DOS base name. Eight characters, or nine when a device
// name had to be made harmless ("COM1" gives "COM1_").
extern Text<9> FileBaseName;
// DOS error of the last attempt to create the file; 0 when it was created.
extern uint16_t FileCreateError;

// Sets FileBaseName from an alias (nothing when the alias is empty).
void MakeFileBaseName(const uint8_t* alias);
// Writes FileBaseName + ".FRM" from the answers; nothing when no alias was given.
void WriteApplicationFile();
// No base name and no error, as at program start.
void ResetFormFile();
