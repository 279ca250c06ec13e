// The terminal's own state: raw mode while the session runs, and put back on
// every way out - the end of the program, an error, a signal, a crash, a stop.
#pragma once
#include <string>

namespace terminal {

// Raw mode (no echo, no line editing, no signals from keys, bytes as they
// come) on fd's terminal; false when fd is no terminal, which is left alone.
bool EnterRawMode(int fd);
// Bytes written to `fd` when the terminal is put back (colours, cursor, modes).
void SetRestoreBytes(int fd, const std::string& bytes);
// Puts the terminal back, once, from the main path: the bytes written without
// blocking (a line that takes none for 0.2 s loses them), then the modes.
void RestoreTerminal();

// Signals only set flags, which the session looks at: SIGINT, SIGTERM, SIGHUP
// and SIGQUIT ask it to end (the first one says why), SIGWINCH notes a new size,
// and with `jobControl` SIGTSTP asks it to stop and SIGCONT says it runs again.
// A crash puts the terminal back before the process dies; SIGPIPE is ignored.
void InstallSignalHandlers(bool jobControl);
int EndingSignal();    // the signal that asked to end, 0 while none did
bool TakeResize();     // true once after each SIGWINCH
bool TakeSuspend();    // true once after each SIGTSTP
bool TakeContinued();  // true once after each SIGCONT: the shell has had the terminal
// Puts the terminal back and stops the process until SIGCONT.
void StopProcess();
// Raw mode again, with the restore bytes due again at the end.
void ReenterRawMode();
bool TerminalSize(int fd, int& columns, int& rows);

}  // namespace terminal
