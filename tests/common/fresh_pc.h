// A fresh emulated PC for each test, on the default machine unless told.
#pragma once
#include "platform/host/machine.h"
#include "platform/pc.h"

inline void FreshPc(host::MachineOptions o = host::MachineOptions()) {
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
}

inline pc::Regs Call(uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r = {};
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::Interrupt(n, r);
    return r;
}

inline uint8_t Crtc(uint8_t index) {
    pc::Out(0x3D4, index);
    return pc::In(0x3D5);
}

inline void SetCrtc(uint8_t index, uint8_t value) {
    pc::Out(0x3D4, index);
    pc::Out(0x3D5, value);
}

// The line compare as the programs program it.
inline void Split(uint16_t v) {
    SetCrtc(0x18, uint8_t(v));
    pc::Out(0x3D4, 0x07);
    pc::Out(0x3D5, uint8_t((pc::In(0x3D5) & ~0x10) | ((v >> 4) & 0x10)));
    pc::Out(0x3D4, 0x09);
    pc::Out(0x3D5, uint8_t((pc::In(0x3D5) & ~0x40) | ((v >> 3) & 0x40)));
}

// WaitRetrace as the programs write it.
inline void WaitRetrace() {
    while (pc::In(0x3DA) & 8) {
    }
    while (!(pc::In(0x3DA) & 8)) {
    }
}
