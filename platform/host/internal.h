// What the services of the emulated PC (bios/, dos/, the bus and the clock) ask of
// its glue in machine.cpp: the options the machine was started with, and the one
// way to say that a call is not emulated. The units include the headers of the
// units they use; the programs see none of them, and tests and frontends go
// through machine.h.
#pragma once
#include <stdint.h>
#include "platform/host/machine.h"

namespace host {

const MachineOptions& Options();
// A service the emulated PC does not offer: said once on stderr, then ignored.
void Unemulated(const char* what, uint16_t ax);

}  // namespace host
