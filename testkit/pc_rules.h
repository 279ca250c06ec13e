// The rules pc.h states, as one table of checks that both PCs run: the host's
// unit test (pc_rules_test.cpp) and RTCHECK.EXE in DOSBox (tools/probes/runtime).
// Each check works in text memory page 2 (B800:2000h), which mode 03h does not
// show, and needs nothing of either PC but pc.h.
#pragma once
#include <stdint.h>

namespace rules {

struct Check {
    const char* name;
    bool (*run)();
};
extern const Check Checks[];
extern const uint8_t CheckCount;

// Takes every exit hook there is, `last` first so that it runs last: true when
// all MaxExitHooks were taken and one more was refused. Nothing may have been
// registered before.
bool FillExitHooks(void (*last)());
// Once Exit has run the hooks (from `last`, or after Exit): true when they ran
// last-registered first, each once, and the refused one never.
bool ExitHooksRanInOrder();

}  // namespace rules
