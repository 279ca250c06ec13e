// The keys of the host's keyboard as the keys of a PC keyboard.
#pragma once
#include <SDL.h>
#include <stdint.h>

namespace frontend {

struct KeyMap {
    SDL_Scancode sdl;
    uint8_t scan;   // its set-1 make code
    bool extended;  // a grey key, sent with E0h first
};

// The PC key at SDL's key position; nullptr for a key the PC has not.
const KeyMap* PcKey(SDL_Scancode key);
// Shift, Ctrl, Alt and the locks: held with other keys, never a key press alone.
bool IsModifier(SDL_Scancode key);
// Whether the key types a character, which SDL then gives as text (SDL_TEXTINPUT)
// in the person's own layout: a key of the typewriter block or the keypad's
// characters, without Ctrl, Alt (AltGr is a layout's level) or the system key.
bool TypesText(const SDL_Keysym& key);

}  // namespace frontend
