// The pc.h calls that reach the machine as a whole: the ports on the bus (each
// unit answers its own), the software interrupts (each service its own), the
// processor class.
#include <vector>
#include "platform/host/bios/int10.h"
#include "platform/host/bios/keyboard.h"
#include "platform/host/bus.h"
#include "platform/host/dos/int21.h"
#include "platform/host/dos/int2f.h"
#include "platform/host/hardware/clock.h"
#include "platform/host/hardware/keyboard.h"
#include "platform/host/hardware/opl2_ports.h"
#include "platform/host/hardware/vga.h"
#include "platform/host/hardware/vga_latch.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
bool Tracing;
std::vector<PortAccess> Trace;
}  // namespace

void TracePorts(bool on) { Tracing = on; }
std::vector<PortAccess>& PortTrace() { return Trace; }

void ResetBus() {
    Tracing = false;
    Trace.clear();
}

}  // namespace host

namespace pc {

uint8_t In(uint16_t port) {
    using namespace host;
    bool handled = false;
    uint8_t v = VgaIn(port, handled);
    if (!handled) v = KeyboardIn(port, handled);
    if (!handled) v = OplIn(port, handled);
    if (!handled) v = 0xFF;  // nothing on the bus
    if (port != 0x3DA) {
        BusCycle();
        if (Tracing) Trace.push_back(PortAccess{port, v, false});
    }
    return v;
}

void Out(uint16_t port, uint8_t value) {
    using namespace host;
    BusCycle();
    if (Tracing) Trace.push_back(PortAccess{port, value, true});
    TakeVgaLatches(Now());
    if (!VgaOut(port, value) && !KeyboardOut(port, value)) OplOut(port, value);
}

void Interrupt(uint8_t n, Regs& r) {
    host::TakeVgaLatches(host::Now());  // the video services change the VGA directly
    switch (n) {
        case 0x10: host::Int10(r); break;
        case 0x16: host::Int16(r); break;
        case 0x21: host::Int21(r); break;
        case 0x2F: host::Int2F(r); break;
        default: r.flags |= CarryFlag;  // as on the real PC: not offered
    }
}

ProcessorClass Processor() { return host::Options().profile == host::Profile::Cpu286 ? Cpu286 : Cpu386; }

}  // namespace pc
