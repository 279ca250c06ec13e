#include "tools/assetc/core/catalog.h"
#include <cctype>
#include "assets/layout.h"
#include "group_facts.h"  // generated from the group file: the word

namespace assetc {

namespace la = layout::apply;
namespace lr = layout::requester;

const ScreenSlot ScreenSlots[] = {
    {"TitleScreen", ApplyProgram, la::TitleScreen, la::TitleScreenRows},
    {"InfoPage", ApplyProgram, la::InfoPage, la::InfoPageRows},
    {"FarewellScreen", ApplyProgram, la::FarewellScreen, la::FarewellScreenRows},
    {"RoleMenuScreen", ApplyProgram, la::RoleMenuScreen, la::RoleMenuScreenRows},
    {"ArtistFormScreen", ApplyProgram, la::ArtistFormScreen, la::FormScreenRows},
    {"CoderFormScreen", ApplyProgram, la::CoderFormScreen, la::FormScreenRows},
    {"CourierFormScreen", ApplyProgram, la::CourierFormScreen, la::FormScreenRows},
    {"ComposerFormScreen", ApplyProgram, la::ComposerFormScreen, la::FormScreenRows},
    {"HqDistroFormScreen", ApplyProgram, la::HqDistroFormScreen, la::FormScreenRows},
    {"HeaderStrip", RequesterProgram, lr::HeaderStrip, lr::HeaderStripRows},
    {"RequestFormScreen", RequesterProgram, lr::RequestFormScreen, lr::RequestFormScreenRows},
    {"NotSavedScreen", RequesterProgram, lr::NotSavedScreen, lr::NotSavedScreenRows},
    {"SentScreen", RequesterProgram, lr::SentScreen, lr::SentScreenRows},
};
const int ScreenSlotCount = sizeof(ScreenSlots) / sizeof(ScreenSlots[0]);

const ScreenSlot* FindSlot(const std::string& name) {
    for (const ScreenSlot& slot : ScreenSlots)
        if (name == slot.name) return &slot;
    return nullptr;
}

const char* ApplyScreenAt(uint32_t offset) {
    for (const ScreenSlot& slot : ScreenSlots)
        if (slot.program == ApplyProgram && slot.offset == offset) return slot.name;
    return nullptr;
}

const char LogoWord[] = GROUP_WORD;

char LogoLetter(int k) { return char(toupper(uint8_t(LogoWord[k]))); }

std::string GlyphLetters() {
    std::string letters;
    for (int k = 0; LogoWord[k]; ++k)
        if (letters.find(LogoLetter(k)) == std::string::npos) letters += LogoLetter(k);
    return letters;
}

}  // namespace assetc
