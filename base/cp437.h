// Code page 437 and Unicode, one to one, so a screen's characters can be drawn in
// a text editor and still name exactly one VGA character each.
#pragma once
#include <stdint.h>
#include <string>

namespace base {

// The Unicode character shown for a code page 437 byte.
char32_t Cp437ToUnicode(uint8_t code);
// The byte for a Unicode character; false when code page 437 has none.
bool UnicodeToCp437(char32_t ch, uint8_t& code);

// UTF-8 helpers for the text sources.
std::u32string DecodeUtf8(const std::string& text, bool& ok);
std::string EncodeUtf8(const std::u32string& text);
std::string EncodeUtf8(char32_t ch);

}  // namespace base
