// The byte-sized accesses of the PC boundary on the real PC, inline: the level
// bars, the fades and the replay tick make thousands of them a frame, and on a
// slow 386 a call around each one costs more than the access itself.
#pragma once

namespace pc {

inline uint8_t PeekB(FarPtr p) {
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(v) : "r"(p.seg), "r"(uint32_t(p.off)) : "memory");
    return v;
}

inline void PokeB(FarPtr p, uint8_t v) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)" : : "r"(p.seg), "r"(uint32_t(p.off)), "q"(v) : "memory");
}

inline uint16_t PeekW(FarPtr p) {
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(v) : "r"(p.seg), "r"(uint32_t(p.off)) : "memory");
    return v;
}

inline void PokeW(FarPtr p, uint16_t v) {
    asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%1)" : : "r"(p.seg), "r"(uint32_t(p.off)), "r"(v) : "memory");
}

inline uint8_t In(uint16_t port) {
    uint8_t v;
    asm volatile("inb %w1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

inline void Out(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

}  // namespace pc
