// requester: the console is made ready, then the request runs to its end.
#include "platform/console.h"
#include "requester/requester.h"

void ProgramMain() {
    con::Init();
    RunRequester();
}
