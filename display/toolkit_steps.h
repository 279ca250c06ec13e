// The single steps behind the fades and the melt, without their retrace waits,
// so the benchmark times exactly the code the programs run.
#pragma once
#include <stdint.h>

enum FadeRule : uint8_t { ToBlack, ToWhite, UpToSaved, DownToSaved };
// One step of a fade over entries first..255.
void FadeStep(FadeRule rule, uint16_t first);

// The melt: take text memory into the buffer, move every byte one code point
// (true while any byte is still off its target), show the buffer.
void MeltLoad();
bool MeltStep();
void MeltShow();
