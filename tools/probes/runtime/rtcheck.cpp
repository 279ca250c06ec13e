// Checks the DOS runtime from inside a real DOS program and writes one line a
// check to RTCHECK.TXT, "NAME ok" or "NAME FAIL": first the runtime's own checks,
// then the table of pc.h's rules that the host PC runs too, then the exit hooks
// filled to their limit, whose last one adds its line; the exit code is 3.
#include "platform/dos/dos.h"
#include "platform/pc.h"
#include "testkit/pc_rules.h"

extern "C" {
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
}

namespace {

const char ExpectedData[] = "Solvernaxis data block check: 0123456789abcdefghijklmnopqrstuvwxyz!";

uint16_t Constructed = 0;
struct Constructor {
    Constructor() { Constructed = 0x1234; }
} RunsAtStart;

uint8_t Zeroed[600];
uint8_t Buffer[256];
uint16_t Report = 0;

void Line(const char* name, bool ok) {
    char text[48];
    uint8_t n = 0;
    while (*name && n < 40) text[n++] = *name++;
    const char* verdict = ok ? " ok\r\n" : " FAIL\r\n";
    while (*verdict) text[n++] = *verdict++;
    uint16_t written;
    pc::DosWrite(Report, text, n, written);
}

uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }
pc::FarPtr FarOf(const void* p) { return pc::Far(dos::NearSegment(), Near(p)); }

bool SegmentsIntact() {
    uint16_t cs, ds, es, ss;
    asm volatile("movw %%cs, %0\n\tmovw %%ds, %1\n\tmovw %%es, %2\n\tmovw %%ss, %3"
                 : "=r"(cs), "=r"(ds), "=r"(es), "=r"(ss));
    return ds == cs && es == cs && ss == cs;
}

bool DataBlockRight() {
    pc::FarPtr b = pc::DataBlock();
    if (b.off != 0 || b.seg != dos::PspSegment() + 0x10) return false;
    // The near segment follows the data block, padded to 16 bytes.
    if (dos::NearSegment() != b.seg + (sizeof ExpectedData - 1 + 15) / 16) return false;
    for (uint16_t i = 0; i < sizeof ExpectedData - 1; i++) {
        if (pc::PeekB(pc::DataAt(i)) != uint8_t(ExpectedData[i])) return false;
    }
    return pc::PeekB(pc::DataAt(35)) == '5' && pc::DataAt(35).off == 3;
}

bool PeekPokeRight() {
    pc::PokeB(FarOf(Buffer + 3), 0xA5);
    pc::PokeW(FarOf(Buffer + 8), 0xBEEF);
    return Buffer[3] == 0xA5 && Buffer[8] == 0xEF && Buffer[9] == 0xBE && pc::PeekB(FarOf(Buffer + 3)) == 0xA5 &&
           pc::PeekW(FarOf(Buffer + 8)) == 0xBEEF && pc::PeekW(pc::Far(0x40, 0x10)) != 0 && SegmentsIntact();
}

// Through text memory page 2 (B800:2000h), which mode 03h does not show.
bool CopiesRight() {
    uint8_t out[33], back[33];
    for (uint8_t i = 0; i < sizeof out; i++) out[i] = uint8_t(i * 7 + 1);
    pc::FarPtr page = pc::Far(0xB800, 0x2000);
    pc::CopyToFar(page, out, sizeof out);
    pc::CopyFromFar(back, page, sizeof back);
    if (memcmp(out, back, sizeof out) != 0) return false;
    pc::CopyFar(page + 100, page, sizeof out);
    pc::CopyFromFar(back, page + 100, sizeof back);
    if (memcmp(out, back, sizeof out) != 0) return false;
    pc::FillFar(page, 0x5A, 5);
    pc::FillFarWords(page + 5, 0x0720, 3);
    pc::CopyFromFar(back, page, 12);
    const uint8_t filled[12] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x20, 0x07, 0x20, 0x07, 0x20, 0x07, out[11]};
    return memcmp(back, filled, 12) == 0 && SegmentsIntact();
}

bool StringRoutinesRight() {
    uint8_t a[10], b[10];
    memset(a, 0x11, sizeof a);
    memcpy(b, a, sizeof b);
    if (memcmp(a, b, sizeof a) != 0 || b[9] != 0x11) return false;
    for (uint8_t i = 0; i < 10; i++) a[i] = i;
    memmove(a + 2, a, 8);
    if (a[2] != 0 || a[9] != 7) return false;
    memmove(a, a + 1, 9);
    if (a[0] != 1 || a[1] != 0 || a[8] != 7) return false;  // 1 0 1 2 .. 7
    b[5] = 0x12;
    return memcmp(a, b, 10) < 0 && memcmp(b, a, 10) > 0;
}

bool InterruptsRight() {
    pc::Regs r = {};
    r.ax = 0x3000;  // DOS version
    pc::Interrupt(0x21, r);
    if ((r.ax & 0xFF) < 2) return false;
    pc::Regs v = {};
    v.ax = 0x3510;  // vector 10h comes back in ES:BX
    pc::Interrupt(0x21, v);
    if (v.es != pc::PeekW(pc::Far(0, 0x42)) || v.bx != pc::PeekW(pc::Far(0, 0x40))) return false;
    pc::Regs k = {};
    k.ax = 0x0100;  // no key waiting: zero flag set
    pc::Interrupt(0x16, k);
    return (k.flags & pc::ZeroFlag) && SegmentsIntact();
}

bool PortsRight() {
    pc::Out(0x3C7, 1);
    uint8_t r = pc::In(0x3C9), g = pc::In(0x3C9), b = pc::In(0x3C9);
    pc::Out(0x3C8, 1);
    pc::Out(0x3C9, 0x11);
    pc::Out(0x3C9, 0x22);
    pc::Out(0x3C9, 0x33);
    pc::Out(0x3C7, 1);
    bool ok = pc::In(0x3C9) == 0x11 && pc::In(0x3C9) == 0x22 && pc::In(0x3C9) == 0x33;
    pc::Out(0x3C8, 1);
    pc::Out(0x3C9, r);
    pc::Out(0x3C9, g);
    pc::Out(0x3C9, b);
    return ok;
}

bool FileErrorsRight() {
    uint16_t written = 77;
    return pc::DosClose(0x99) == 6 && pc::DosWrite(0x99, "x", 1, written) == 6 && written == 0;
}

// Registered first, so it runs after every other hook.
void LastHook() {
    Line("exit-hooks-in-order", rules::ExitHooksRanInOrder());
    pc::DosClose(Report);
}

}  // namespace

void ProgramMain() {
    if (pc::DosCreate("RTCHECK.TXT", Report) != 0) pc::Exit(1);
    bool zero = true;
    for (uint16_t i = 0; i < sizeof Zeroed; i++) zero = zero && Zeroed[i] == 0;
    Line("constructor", Constructed == 0x1234);
    Line("bss-zero", zero);
    Line("processor-386", pc::Processor() == pc::Cpu386);
    Line("segments", SegmentsIntact());
    Line("data-block", DataBlockRight());
    Line("peek-poke", PeekPokeRight());
    Line("far-copies", CopiesRight());
    Line("string-routines", StringRoutinesRight());
    Line("interrupts", InterruptsRight());
    Line("ports", PortsRight());
    Line("file-errors", FileErrorsRight());
    for (uint8_t i = 0; i < rules::CheckCount; i++) Line(rules::Checks[i].name, rules::Checks[i].run());
    Line("exit-hook-limit", rules::FillExitHooks(LastHook));
    pc::Exit(3);
}
