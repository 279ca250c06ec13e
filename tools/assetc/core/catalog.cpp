#include "tools/assetc/core/catalog.h"
#include "assets/layout.h"

namespace assetc {

namespace la = layout::apply;
namespace lr = layout::requester;

const ScreenSlot ScreenSlots[] = {
    {"TitleScreen", ApplyProgram, la::TitleScreen, 25},
    {"InfoPage", ApplyProgram, la::InfoPage, 58},
    {"FarewellScreen", ApplyProgram, la::FarewellScreen, 15},
    {"RoleMenuScreen", ApplyProgram, la::RoleMenuScreen, 25},
    {"ArtistFormScreen", ApplyProgram, la::ArtistFormScreen, 25},
    {"CoderFormScreen", ApplyProgram, la::CoderFormScreen, 25},
    {"CourierFormScreen", ApplyProgram, la::CourierFormScreen, 25},
    {"ComposerFormScreen", ApplyProgram, la::ComposerFormScreen, 25},
    {"HqDistroFormScreen", ApplyProgram, la::HqDistroFormScreen, 25},
    {"HeaderStrip", RequesterProgram, lr::HeaderStrip, 3},
    {"RequestFormScreen", RequesterProgram, lr::RequestFormScreen, 25},
    {"NotSavedScreen", RequesterProgram, lr::NotSavedScreen, 7},
    {"SentScreen", RequesterProgram, lr::SentScreen, 13},
};
const int ScreenSlotCount = sizeof(ScreenSlots) / sizeof(ScreenSlots[0]);

const ScreenSlot* FindSlot(const std::string& name) {
    for (const ScreenSlot& slot : ScreenSlots)
        if (name == slot.name) return &slot;
    return nullptr;
}

const char LogoWord[] = "SOLVERNAXIS";

std::string GlyphLetters() {
    std::string letters;
    for (const char* p = LogoWord; *p; ++p)
        if (letters.find(*p) == std::string::npos) letters += *p;
    return letters;
}

}  // namespace assetc
