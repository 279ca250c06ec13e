// Characters typed by value, whatever the visitor's keyboard layout: each goes in
// as the key a US PC keyboard types it with (with Shift as needed) or, when no
// key types it, as Alt held while its three code page 437 digits are pressed on
// the keypad, as a DOS user types it. The key scripts, the browser page, the
// window and the terminal all type through here, paste included.
#pragma once
#include <stdint.h>
#include <string>

namespace frontend {

// The code page 437 byte of a typed character; false for one DOS has no form of
// (and for NUL, which no key types).
bool TypedCode(char32_t ch, uint8_t& code);
// The same for one character in UTF-8 (a terminal's bytes); false for anything else.
bool TypedCode(const std::string& utf8, uint8_t& code);

// When a key of the given frame comes: keyLine scan lines after its retrace edge.
uint64_t KeyTime(uint64_t frame, uint16_t keyLine);
// When such a key, pressed and let go, is let go: half a frame later.
uint64_t KeyRelease(uint64_t frame, uint16_t keyLine);

// Puts the keys of one code on the machine's clock from the frame on; returns the
// frames they take (1, or one a digit for an Alt code).
uint64_t TypeCode(uint64_t frame, uint8_t code, uint16_t keyLine = 0);
uint64_t CodeFrames(uint8_t code);  // what TypeCode will take

// Text the person typed or pasted, one character a frame from the next frame on,
// after whatever is still being typed. Line breaks are left out (a field is one
// line); so is every character without a code page 437 form, and their number
// is returned.
size_t TypeText(const std::u32string& text);
// A key (Backspace, Enter: a name of the key scripts) pressed in its turn after
// the text before it, as the system keyboard of a phone deletes or ends a line.
void TypeKey(const std::string& name);
// Whether typed text is still waiting for its frames.
bool TypingPending();

}  // namespace frontend
