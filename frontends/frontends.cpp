#include "frontends/frontends.h"
#include "frontends/headless/headless.h"
#include "frontends/terminal/session.h"
#include "frontends/window/window.h"

namespace frontend {

// Chosen by its option; the last row, without one, is the default.
const Frontend Frontends[] = {
    {"--headless", "--headless --keys FILE", RunHeadless, false, true},
    {"--terminal", "--terminal", terminal::RunTerminal},
    {"--door", "--door DROPFILE [--telnet] [--overwrite]", terminal::RunDoor, true},
    {nullptr, nullptr, RunWindow},
};

}  // namespace frontend
