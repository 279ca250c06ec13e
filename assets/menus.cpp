#include "assets/menus.h"
#include <stddef.h>
#include "group_facts.h"  // generated from the group file: GROUP_NAME

namespace {
// An entry's text centred between its separators, as wide as the gap.
template <size_t Width>
struct Centred {
    char chars[Width + 1];
};

template <size_t Width, size_t N>
constexpr Centred<Width> Centre(const char (&text)[N]) {
    static_assert(N - 1 <= Width, "the group's name makes a menu entry wider than its place on the bar");
    Centred<Width> out{};
    const size_t left = (Width - (N - 1)) / 2;
    for (size_t i = 0; i < Width; ++i) out.chars[i] = ' ';
    for (size_t i = 0; i + 1 < N; ++i) out.chars[left + i] = text[i];
    return out;
}

constexpr Centred<25> InfoEntry = Centre<25>(GROUP_NAME " iNFO!");
constexpr Centred<26> ApplyEntry = Centre<26>("APPLY FOR " GROUP_NAME "!");
constexpr Centred<25> QuitEntry = Centre<25>("QUiT " GROUP_NAME " APPLY!");
}  // namespace

const MenuEntry MenuEntries[TitleEntryCount] = {
    {InfoEntry.chars, 2},
    {ApplyEntry.chars, 28},
    {QuitEntry.chars, 55},
};

const RoleItem RoleItems[RoleItemCount] = {
    {"Artist", 57, 10},   {"Coder", 63, 12},     {"Composer", 61, 14},
    {"Courrier", 56, 16}, {"Hq/Distro", 50, 14}, {"Quit", 52, 12},
};
