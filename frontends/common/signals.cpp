#include "frontends/common/signals.h"
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace frontend {

namespace {
const int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t Ending;

void OnEnd(int sig) {
    if (Ending) _exit(128 + sig);  // the run did not get to its next frame
    Ending = sig;
}
}  // namespace

void CatchEndSignals() {
    Ending = 0;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnEnd;
    sigemptyset(&sa.sa_mask);
    for (int sig : EndSignals) sigaction(sig, &sa, nullptr);
}

int EndSignal() { return Ending; }

void CheckEndSignal() {
    if (Ending) throw EndedBySignal{Ending};
}

}  // namespace frontend
