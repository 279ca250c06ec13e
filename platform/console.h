// The console: cursor, colours, writes, keys and Ctrl-Break, and text files with
// their error results. Written once on top of the PC boundary, so both PCs behave
// alike. Rows are text-memory rows (1-based), independent of the display start.
#pragma once
#include <stdint.h>

namespace con {

// Called once at program start: takes the cursor and the attribute under it.
void Init();

void GotoXY(uint8_t column, uint8_t row);
uint8_t WhereX();
uint8_t WhereY();

// Foreground 0..15 (bit 4 and up of the value give blink, as a classic console).
void TextColor(uint8_t colour);
void TextBackground(uint8_t colour);  // 0..7
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Writes at the cursor in the text attribute; the cursor moves one column a character.
void WriteChar(char c);
void Write(const char* s);            // NUL-terminated
void WriteText(const uint8_t* text);  // length-prefixed
void WriteLn();                       // CR LF; scrolls at the bottom row

bool KeyPressed();
// Reads one key; an extended key reads as 0, then its scan code on the next call.
uint8_t ReadKey();
uint8_t UpCase(uint8_t c);

// On: Ctrl-Break makes the next ReadKey empty the buffer, write "^C" and a line
// break, and end the program with exit code 255. Off: Ctrl-Break is ignored.
void SetCheckBreak(bool on);

// BIOS mode 03h; the text attribute goes back to the one found at start.
void TextMode80x25();

// ---- text files -------------------------------------------------------------
struct TextFile {
    uint16_t handle;
    bool open;
};
// 0 on success, otherwise the DOS error code; an existing file is emptied.
uint16_t FileCreate(TextFile& f, const char* name);
// Writes and closes report through the standard I/O error report: a failure ends
// the program (exit hooks first, display back in plain text) with exit code 101
// for a full disk, otherwise the DOS error code.
void FileWrite(TextFile& f, const char* s);
void FileWriteText(TextFile& f, const uint8_t* text);
void FileWriteLn(TextFile& f);  // CR LF
void FileClose(TextFile& f);

// The standard I/O error report; also used by the console itself.
[[noreturn]] void IoError(uint16_t code);

// Subsystems that change the display register here how to put it back before the
// report is written (the pager's start address, the requester's split, ...).
void OnIoErrorRestore(void (*restore)());

}  // namespace con
