// The 1 MiB address space of the emulated PC and the far-memory calls on it.
// Offsets wrap inside their segment as on the 8086; the linear address of
// FFFF:FFFF lies in the wrap room above 1 MiB.
#include <string.h>
#include "platform/host/hardware/memory.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
uint8_t Ram[MemoryBytes];

inline uint32_t Linear(pc::FarPtr p) { return (uint32_t(p.seg) << 4) + p.off; }
// True when n bytes from p stay inside p's segment, so one plain copy does.
inline bool NoWrap(pc::FarPtr p, uint32_t n) { return uint32_t(p.off) + n <= 0x10000; }
}  // namespace

uint8_t* Memory() { return Ram; }
uint8_t* TextMemory() { return Ram + (Vga().mode == 0x07 ? 0xB0000 : 0xB8000); }
uint8_t* FrameBufferMemory() { return Ram + 0xA0000; }

}  // namespace host

namespace pc {

using host::Memory;

uint8_t PeekB(FarPtr p) { return Memory()[host::Linear(p)]; }
void PokeB(FarPtr p, uint8_t v) { Memory()[host::Linear(p)] = v; }
uint16_t PeekW(FarPtr p) { return uint16_t(PeekB(p) | (PeekB(p + 1) << 8)); }
void PokeW(FarPtr p, uint16_t v) {
    PokeB(p, uint8_t(v));
    PokeB(p + 1, uint8_t(v >> 8));
}

void CopyToFar(FarPtr dst, const void* src, uint16_t n) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    if (host::NoWrap(dst, n)) {
        memcpy(Memory() + host::Linear(dst), s, n);
        return;
    }
    for (uint16_t i = 0; i < n; i++) PokeB(dst + i, s[i]);
}

void CopyFromFar(void* dst, FarPtr src, uint16_t n) {
    uint8_t* d = static_cast<uint8_t*>(dst);
    if (host::NoWrap(src, n)) {
        memcpy(d, Memory() + host::Linear(src), n);
        return;
    }
    for (uint16_t i = 0; i < n; i++) d[i] = PeekB(src + i);
}

// As on the real PC, a memmove: an overlap (by linear address) upwards copies
// from the top down.
void CopyFar(FarPtr dst, FarPtr src, uint16_t n) {
    uint32_t from = host::Linear(src), to = host::Linear(dst);
    if (host::NoWrap(dst, n) && host::NoWrap(src, n)) {
        memmove(Memory() + to, Memory() + from, n);
        return;
    }
    if (to > from && to < from + n) {
        for (uint16_t i = n; i > 0; i--) PokeB(dst + uint16_t(i - 1), PeekB(src + uint16_t(i - 1)));
        return;
    }
    for (uint16_t i = 0; i < n; i++) PokeB(dst + i, PeekB(src + i));
}

void FillFar(FarPtr dst, uint8_t v, uint16_t n) {
    if (host::NoWrap(dst, n)) {
        memset(Memory() + host::Linear(dst), v, n);
        return;
    }
    for (uint16_t i = 0; i < n; i++) PokeB(dst + i, v);
}

void FillFarWords(FarPtr dst, uint16_t w, uint16_t count) {
    for (uint16_t i = 0; i < count; i++) PokeW(dst + uint16_t(i * 2), w);
}

FarPtr DataBlock() { return Far(host::DataSegment, 0); }

}  // namespace pc
