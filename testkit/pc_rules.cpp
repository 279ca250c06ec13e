#include "testkit/pc_rules.h"
#include "platform/pc.h"

namespace rules {

namespace {
const pc::FarPtr Page = {0xB800, 0x2000};
const uint8_t Span = 64;

void Number() {
    for (uint8_t i = 0; i < Span; i++) pc::PokeB(Page + i, i);
}
// Bytes at..at+n-1 of the page hold first, first+1, ...
bool Holds(uint8_t at, uint8_t n, uint8_t first) {
    for (uint8_t i = 0; i < n; i++)
        if (pc::PeekB(Page + uint8_t(at + i)) != uint8_t(first + i)) return false;
    return true;
}

// Overlapping copies come out as memmove's, whichever way the ranges overlap.
bool CopyUpOverlapping() {
    Number();
    pc::CopyFar(Page + 4, Page, 20);
    return Holds(4, 20, 0) && Holds(0, 4, 0) && Holds(24, 8, 24);
}
bool CopyDownOverlapping() {
    Number();
    pc::CopyFar(Page, Page + 3, 21);
    return Holds(0, 21, 3) && Holds(21, 8, 21);
}
// The same memory under another name (segment + 1, offset - 16) overlaps too.
bool CopyUpThroughAnotherName() {
    Number();
    pc::FarPtr alias = {uint16_t(Page.seg + 1), uint16_t(Page.off + 20 - 16)};
    pc::CopyFar(alias, Page + 17, 20);
    return Holds(20, 20, 17) && Holds(0, 20, 0);
}

// A number pc.h does not offer does nothing but set carry.
const uint8_t NotOffered[] = {0x13, 0x1A, 0x33};
bool UnknownInterruptSetsCarry() {
    for (uint8_t n : NotOffered) {
        pc::Regs r = {0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x1111, 0x2222, 0x3333, 0x4444, pc::ZeroFlag};
        pc::Interrupt(n, r);
        if (r.ax != 0x1234 || r.bx != 0x5678 || r.cx != 0x9ABC || r.dx != 0xDEF0 || r.si != 0x1111 ||
            r.di != 0x2222 || r.bp != 0x3333 || r.es != 0x4444 || r.flags != (pc::ZeroFlag | pc::CarryFlag))
            return false;
    }
    return true;
}

// Each hook notes its number as it runs: the record reads MaxExitHooks - 1 down to 1.
uint8_t Ran[pc::MaxExitHooks + 1];
uint8_t RanCount = 0;
template <uint8_t k>
void Hook() {
    if (RanCount < sizeof Ran) Ran[RanCount] = k;
    RanCount++;
}
void (*const Hooks[pc::MaxExitHooks])() = {Hook<1>, Hook<2>, Hook<3>, Hook<4>, Hook<5>, Hook<6>, Hook<7>, Hook<8>};
}  // namespace

const Check Checks[] = {
    {"copy-up-overlapping", CopyUpOverlapping},
    {"copy-down-overlapping", CopyDownOverlapping},
    {"copy-up-through-another-name", CopyUpThroughAnotherName},
    {"unknown-interrupt-sets-carry", UnknownInterruptSetsCarry},
};
const uint8_t CheckCount = sizeof Checks / sizeof Checks[0];

bool FillExitHooks(void (*last)()) {
    RanCount = 0;
    bool taken = pc::AtExit(last);
    for (uint8_t k = 1; k < pc::MaxExitHooks; k++) taken = pc::AtExit(Hooks[k - 1]) && taken;
    bool refused = !pc::AtExit(Hooks[pc::MaxExitHooks - 1]);
    return taken && refused;
}

bool ExitHooksRanInOrder() {
    if (RanCount != pc::MaxExitHooks - 1) return false;
    for (uint8_t i = 0; i < RanCount; i++)
        if (Ran[i] != pc::MaxExitHooks - 1 - i) return false;
    return true;
}

}  // namespace rules
