// apply: the console is made ready, then the application runs to its end.
#include "apply/title.h"
#include "platform/console.h"

void ProgramMain() {
    con::Init();
    RunApplication();
}
