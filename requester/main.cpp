// requester: the start-up as far as the check and the melt.
#include "display/toolkit.h"
#include "platform/console.h"
#include "platform/pc.h"

void ProgramMain() {
    con::Init();
    HideCursor();
    EnvironmentCheck();
    MeltClear();
    ShowCursor();
}
