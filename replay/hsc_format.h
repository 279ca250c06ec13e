// The layout of our HSC-Tracker module, shared by the kit, the score compiler
// and the tests. replay/FORMAT.md says what every byte means.
#pragma once
#include <stdint.h>

namespace hsc {

const uint16_t InstrumentCount = 128;
const uint16_t InstrumentBytes = 12;
const uint16_t OrdersAt = InstrumentCount * InstrumentBytes;  // 1536
const uint16_t OrderCount = 51;
const uint16_t PatternsAt = OrdersAt + OrderCount;             // 1587
const uint16_t Rows = 64;
const uint16_t Channels = 9;
const uint16_t CellBytes = 2;
const uint16_t RowBytes = Channels * CellBytes;                // 18
const uint16_t PatternBytes = Rows * RowBytes;                 // 1152
const uint16_t PatternCount = 17;                              // the built-in song's
const uint16_t ModuleBytes = PatternsAt + PatternCount * PatternBytes;  // 21,171
const uint16_t TailBytes = 13;                                 // zeros after the module
const uint16_t SongBytes = ModuleBytes + TailBytes;            // 21,184

// Instrument record: operator registers in the order they are stored.
enum InstrumentByte : uint8_t {
    CarrierChar = 0,     // 20h: tremolo, vibrato, sustain, KSR, multiple
    ModulatorChar = 1,
    CarrierLevel = 2,    // 40h: key scaling (bits 6-7), attenuation (bits 0-5)
    ModulatorLevel = 3,
    CarrierAttack = 4,   // 60h: attack (high nibble), decay (low nibble)
    ModulatorAttack = 5,
    CarrierSustain = 6,  // 80h: sustain level (high nibble), release (low nibble)
    ModulatorSustain = 7,
    Connection = 8,      // C0h: feedback (bits 1-3), additive (bit 0)
    CarrierWave = 9,     // E0h
    ModulatorWave = 10,
    FineTune = 11,       // signed, added to the F-number of every note
};

// Ticks a row until the module sets its speed.
const uint8_t StartSpeed = 2;

// Order list entries.
const uint8_t OrderEnd = 0xFF;       // the song starts again from position 0
const uint8_t OrderJump = 0x80;      // 80h + n: go on at position n (n < 51)

// Cells: the note byte, then the effect byte.
const uint8_t NoteNone = 0x00;
const uint8_t NoteLast = 96;         // 1..96: C-0 .. B-7
const uint8_t NoteKeyOff = 0x7F;
const uint8_t NoteInstrument = 0x80; // bit 7: the effect byte is an instrument number

// Effect byte: command in the high nibble, argument in the low one.
enum Effect : uint8_t {
    EffectControl = 0x00,        // 01h: pattern break
    EffectSlideDown = 0x10,      // F-number down by x every tick of the row
    EffectSlideUp = 0x20,
    EffectFeedback = 0x60,       // feedback := x & 7
    EffectCarrierLevel = 0xA0,   // carrier attenuation := 4x
    EffectModulatorLevel = 0xB0, // modulator attenuation := 4x
    EffectLevel = 0xC0,          // both
    EffectJump = 0xD0,           // go on at order position x after this row
    EffectSpeed = 0xF0,          // x ticks a row (0 acts as 1)
};
const uint8_t EffectBreak = 0x01;

inline uint16_t PatternAt(uint8_t pattern) { return uint16_t(PatternsAt + pattern * PatternBytes); }
inline uint16_t CellAt(uint8_t pattern, uint8_t row, uint8_t channel) {
    return uint16_t(PatternAt(pattern) + row * RowBytes + channel * CellBytes);
}

}  // namespace hsc
