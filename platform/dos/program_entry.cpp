// The DOS programs' entry: the start-up stub (crt0.S) calls CxxMain once the
// segments, the stack, bss and the constructors are ready.
#include "platform/pc.h"

void ProgramMain();

extern "C" void CxxMain() {
    ProgramMain();
    pc::Exit(0);
}
