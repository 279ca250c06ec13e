// The texts apply writes over its art: the title's menu bar and the role menu's
// ring of items. The programs draw them, the art checker keeps the art free under
// them, and the tests read them back.
#pragma once
#include <stdint.h>

struct MenuEntry {
    const char* text;
    uint8_t column;
};
// On the title's last row, between separators (B3h) in the columns around them.
const uint8_t TitleEntryCount = 3;
const uint8_t MenuRow = 25;
extern const MenuEntry MenuEntries[TitleEntryCount];

struct RoleItem {
    const char* text;
    uint8_t column, row;
};
// Clockwise from the top; items 1..5 are the roles in RoleId order.
const uint8_t RoleItemCount = 6;
const uint8_t QuitItem = 6;
extern const RoleItem RoleItems[RoleItemCount];
