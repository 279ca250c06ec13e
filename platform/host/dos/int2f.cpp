// INT 2Fh, the multiplex interrupt: only the Windows presence check is asked.
#include "platform/host/dos/int2f.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

void Int2F(pc::Regs& r) {
    if (r.ax == 0x1600) {
        // Windows in enhanced mode gives its version (3.10); AL=00h: no Windows.
        r.ax = Options().profile == Profile::Windows ? 0x0A03 : 0x1600;
        return;
    }
    Unemulated("INT 2Fh", r.ax);
}

}  // namespace host
