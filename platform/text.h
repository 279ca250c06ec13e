// Length-prefixed texts: one length byte, then up to Capacity characters.
#pragma once
#include <stdint.h>

template <uint8_t Capacity>
struct Text {
    uint8_t length;
    char chars[Capacity];
    // The editor and the console take a text as its raw bytes: length, characters.
    uint8_t* Raw() { return &length; }
    const uint8_t* Raw() const { return &length; }
};
static_assert(sizeof(Text<81>) == 82, "a text is its length byte and its characters");
