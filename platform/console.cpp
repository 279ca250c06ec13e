// The console, built once on the PC boundary: direct writes to text memory at the
// BIOS cursor, keys through INT 16h, Ctrl-Break through the INT 1Bh hook.
// A monochrome adapter keeps its mode 07h: its text memory is at B000h, and the
// start-up check's message must appear there, where the user looks. The
// programs set modes through the BIOS themselves, so each write asks which
// mode is in use.
#include "base/screen.h"
#include "platform/console.h"
#include "platform/pc.h"

namespace con {

namespace {
const uint8_t Columns = base::TextColumns;
const uint16_t AccessDenied = 5;
const uint8_t Rows = base::TextRows;
const uint8_t MonochromeText = 0x07;
const pc::FarPtr MonochromeMemory = {0xB000, 0};

uint8_t Attr = 0x07;
uint8_t StartAttr = 0x07;
bool CheckBreak = true;
volatile uint8_t BreakPressed = 0;
uint8_t PendingScan = 0;  // the scan code of an extended key, returned next
bool ScanPending = false;
void (*RestoreDisplay)() = nullptr;

uint8_t CurrentMode() {
    pc::Regs r = {};
    r.ax = 0x0F00;
    pc::Interrupt(0x10, r);
    return r.ax & 0x7F;
}

void SetMode(uint8_t mode) {
    pc::Regs r = {};
    r.ax = mode;
    pc::Interrupt(0x10, r);
}

// The text memory of the mode in use.
pc::FarPtr Screen() { return CurrentMode() == MonochromeText ? MonochromeMemory : pc::TextMemory; }

void OnBreak() { BreakPressed = 1; }
void ReleaseBreak() { pc::UnhookBreak(); }

void GetCursor(uint8_t& x, uint8_t& y) {  // 0-based
    pc::Regs r = {};
    r.ax = 0x0300;
    pc::Interrupt(0x10, r);
    x = r.dx & 0xFF;
    y = r.dx >> 8;
}

void SetCursor(uint8_t x, uint8_t y) {
    pc::Regs r = {};
    r.ax = 0x0200;
    r.dx = uint16_t((y << 8) | x);
    pc::Interrupt(0x10, r);
}

pc::FarPtr Cell(pc::FarPtr screen, uint8_t x, uint8_t y) { return screen + uint16_t((y * Columns + x) * 2); }

void ScrollUp(pc::FarPtr screen) {
    pc::CopyFar(screen, screen + Columns * 2, (Rows - 1) * Columns * 2);
    pc::FillFarWords(Cell(screen, 0, Rows - 1), uint16_t(0x20 | (Attr << 8)), Columns);
}

// Writes n characters at the cursor, wrapping at the right edge and scrolling at
// the bottom, then moves the BIOS cursor once.
void Put(const char* s, uint16_t n) {
    const pc::FarPtr screen = Screen();
    uint8_t x, y;
    GetCursor(x, y);
    for (uint16_t i = 0; i < n; i++) {
        pc::PokeW(Cell(screen, x, y), uint16_t(uint8_t(s[i]) | (Attr << 8)));
        if (++x == Columns) {
            x = 0;
            if (++y == Rows) {
                ScrollUp(screen);
                y = Rows - 1;
            }
        }
    }
    SetCursor(x, y);
}

const char* ErrorName(uint16_t code) {
    switch (code) {
        case 2: return "file not found";
        case 3: return "path not found";
        case 4: return "too many open files";
        case 5: return "access denied";
        case 6: return "invalid file handle";
        case 15: return "invalid drive";
        case 19: return "disk is write-protected";
        case 21: return "drive not ready";
        case 29: return "write fault";
        case 31: return "general failure";
        case 101: return "disk full";
        default: return "DOS error";
    }
}

void WriteNumber(uint16_t n) {
    char digits[6];
    uint8_t i = 6;
    do {
        digits[--i] = char('0' + n % 10);
        n /= 10;
    } while (n);
    Put(digits + i, uint16_t(6 - i));
}
}  // namespace

void Init() {
    uint8_t mode = CurrentMode();
    // A graphics mode gives way to 80x25 colour text; 80x25 monochrome text stays.
    if (mode != 0x02 && mode != 0x03 && mode != MonochromeText) SetMode(0x03);
    uint8_t x, y;
    GetCursor(x, y);
    Attr = StartAttr = pc::PeekB(Cell(Screen(), x, y) + 1);
    pc::HookBreak(OnBreak);
    pc::AtExit(ReleaseBreak);  // no hook outlives the program, on any way out
}

void GotoXY(uint8_t column, uint8_t row) { SetCursor(uint8_t(column - 1), uint8_t(row - 1)); }

uint8_t WhereX() {
    uint8_t x, y;
    GetCursor(x, y);
    return uint8_t(x + 1);
}

uint8_t WhereY() {
    uint8_t x, y;
    GetCursor(x, y);
    return uint8_t(y + 1);
}

void TextColor(uint8_t colour) {
    Attr = uint8_t((Attr & 0x70) | (colour & 0x0F));
    if (colour > 0x0F) Attr |= 0x80;
}

void TextBackground(uint8_t colour) { Attr = uint8_t((Attr & 0x8F) | ((colour & 0x07) << 4)); }
uint8_t TextAttr() { return Attr; }
void SetTextAttr(uint8_t attr) { Attr = attr; }

void WriteChar(char c) { Put(&c, 1); }

void Write(const char* s) {
    uint16_t n = 0;
    while (s[n]) n++;
    Put(s, n);
}

void WriteText(const uint8_t* text) { Put(reinterpret_cast<const char*>(text + 1), text[0]); }

void WriteLn() {
    uint8_t x, y;
    GetCursor(x, y);
    if (++y == Rows) {
        ScrollUp(Screen());
        y = Rows - 1;
    }
    SetCursor(0, y);
}

bool KeyPressed() {
    if (ScanPending) return true;
    pc::Regs r = {};
    r.ax = 0x0100;
    pc::Interrupt(0x16, r);
    return !(r.flags & pc::ZeroFlag);
}

uint8_t ReadKey() {
    if (ScanPending) {
        ScanPending = false;
        return PendingScan;
    }
    pc::Regs r = {};
    r.ax = 0x0000;
    pc::Interrupt(0x16, r);
    if (BreakPressed) {
        BreakPressed = 0;
        if (CheckBreak) {
            while (KeyPressed()) {
                pc::Regs k = {};
                pc::Interrupt(0x16, k);
            }
            Write("^C");
            WriteLn();
            pc::Exit(255);
        }
    }
    uint8_t ascii = r.ax & 0xFF;
    if (ascii == 0) {
        PendingScan = uint8_t(r.ax >> 8);
        ScanPending = true;
    }
    return ascii;
}

uint8_t UpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

void SetCheckBreak(bool on) { CheckBreak = on; }

void TextMode80x25() {
    SetMode(0x03);
    Attr = StartAttr;
}

uint16_t FileCreate(TextFile& f, const char* name) {
    f.open = false;
    uint16_t error = pc::DosCreate(name, f.handle);
    if (error) return error;
    // DOS opens a device for any name that is a driver's, whatever the extension
    // (NUL.FRM, EMMXXXX0.FRM): the text would go to the device, not into a file.
    // Such a name is refused as a file DOS will not create.
    pc::Regs r = {};
    r.ax = 0x4400;
    r.bx = f.handle;
    pc::Interrupt(0x21, r);
    if (!(r.flags & pc::CarryFlag) && (r.dx & 0x80)) {
        pc::DosClose(f.handle);
        return AccessDenied;
    }
    f.open = true;
    return 0;
}

// One write and its check: an error ends the program, and so does a short
// count, which is how DOS says the disk is full.
static void WriteChecked(TextFile& f, const void* p, uint16_t n) {
    if (n == 0) return;
    uint16_t written = 0;
    uint16_t error = pc::DosWrite(f.handle, p, n, written);
    if (error) IoError(error);
    if (written < n) IoError(101);
}

void FileWrite(TextFile& f, const char* s) {
    uint16_t n = 0;
    while (s[n]) n++;
    WriteChecked(f, s, n);
}

void FileWriteText(TextFile& f, const uint8_t* text) { WriteChecked(f, text + 1, text[0]); }

void FileWriteLn(TextFile& f) { FileWrite(f, "\r\n"); }

void FileClose(TextFile& f) {
    if (!f.open) return;
    f.open = false;
    uint16_t error = pc::DosClose(f.handle);
    if (error) IoError(error);
}

void OnIoErrorRestore(void (*restore)()) { RestoreDisplay = restore; }

void IoError(uint16_t code) {
    // The report must stand on a plain screen: whatever the program did to the
    // display (start address, split, palette) goes back first, then mode 03h.
    if (RestoreDisplay) RestoreDisplay();
    TextMode80x25();
    Write("I/O error ");
    WriteNumber(code);
    Write(": ");
    Write(ErrorName(code));
    WriteLn();
    pc::Exit(uint8_t(code));
}

}  // namespace con
