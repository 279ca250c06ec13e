#include "frontends/terminal/tty.h"
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace terminal {

namespace {
const int RestoreWaitMs = 200;  // what putting the terminal back may wait for a full line

// Read by the crash handler: plain data only.
struct termios Saved, Raw;
int RawFd = -1;
int RestoreFd = -1;
char RestoreText[256];
size_t RestoreLength;
bool InRawMode;  // the terminal is ours (raw, our bytes sent); false once put back
volatile sig_atomic_t Ending;
volatile sig_atomic_t Resized;
volatile sig_atomic_t SuspendAsked;
volatile sig_atomic_t Continued;

const int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
const int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

double MonotonicMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The restore bytes, without blocking: a line that takes nothing for
// `waitMs` loses them (the caller is not reading; the board resets the line).
void WriteRestoreBytes(int waitMs) {
    if (RestoreFd < 0) return;
    const int flags = fcntl(RestoreFd, F_GETFL);
    if (flags != -1 && !(flags & O_NONBLOCK)) fcntl(RestoreFd, F_SETFL, flags | O_NONBLOCK);
    const double end = MonotonicMs() + waitMs;
    size_t done = 0;
    while (done < RestoreLength) {
        ssize_t n = write(RestoreFd, RestoreText + done, RestoreLength - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
        const double left = end - MonotonicMs();
        if (left <= 0) break;
        struct pollfd p = {RestoreFd, POLLOUT, 0};
        poll(&p, 1, int(left) + 1);
    }
    if (flags != -1 && !(flags & O_NONBLOCK)) fcntl(RestoreFd, F_SETFL, flags);
}

// The terminal's modes as they were. TCSANOW: TCSAFLUSH would wait for output
// the other end may never read; the keys typed ahead go all the same.
void PutModesBack() {
    if (RawFd < 0) return;
    tcflush(RawFd, TCIFLUSH);
    tcsetattr(RawFd, TCSANOW, &Saved);
}

void OnEnd(int sig) {
    if (!Ending) Ending = sig;  // the first one says why; the session ends at its next look
}

// A crash cannot go back to the main path: one try at the restore bytes, no wait.
void OnCrash(int sig) {
    if (InRawMode) {
        WriteRestoreBytes(0);
        PutModesBack();
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnResize(int) { Resized = 1; }
void OnSuspend(int) { SuspendAsked = 1; }
void OnContinue(int) { Continued = 1; }

void Handle(int sig, void (*fn)(int)) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns to look at the flag
    sigaction(sig, &sa, nullptr);
}

bool SetRaw() {
    if (RawFd < 0 || tcsetattr(RawFd, TCSAFLUSH, &Raw) != 0) return false;
    InRawMode = true;
    return true;
}
}  // namespace

bool EnterRawMode(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &Saved) != 0) return false;
    Raw = Saved;
    Raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    Raw.c_oflag &= ~tcflag_t(OPOST);
    Raw.c_cflag |= CS8;
    Raw.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN | ISIG);
    Raw.c_cc[VMIN] = 0;
    Raw.c_cc[VTIME] = 0;
    RawFd = fd;
    if (!SetRaw()) {
        RawFd = -1;
        return false;
    }
    static bool registered;
    if (!registered) atexit(RestoreTerminal);
    registered = true;
    return true;
}

void SetRestoreBytes(int fd, const std::string& bytes) {
    RestoreFd = fd;
    RestoreLength = bytes.size() < sizeof RestoreText ? bytes.size() : sizeof RestoreText;
    memcpy(RestoreText, bytes.data(), RestoreLength);
    InRawMode = true;  // our bytes go out from now on
}

void RestoreTerminal() {
    if (!InRawMode) return;
    InRawMode = false;
    WriteRestoreBytes(RestoreWaitMs);
    PutModesBack();
}

void InstallSignalHandlers(bool jobControl) {
    for (int sig : EndSignals) Handle(sig, OnEnd);
    for (int sig : CrashSignals) Handle(sig, OnCrash);
    Handle(SIGWINCH, OnResize);
    if (jobControl) {
        Handle(SIGTSTP, OnSuspend);
        Handle(SIGCONT, OnContinue);
    }
    signal(SIGPIPE, SIG_IGN);  // a closed line shows as a write error instead
}

int EndingSignal() { return Ending; }

bool TakeResize() {
    if (!Resized) return false;
    Resized = 0;
    return true;
}

bool TakeSuspend() {
    if (!SuspendAsked) return false;
    SuspendAsked = 0;
    return true;
}

bool TakeContinued() {
    if (!Continued) return false;
    Continued = 0;
    return true;
}

void StopProcess() {
    RestoreTerminal();
    // Stopped as the shell's Ctrl+Z stops any program (an orphaned process
    // group, which no shell could start again, is not stopped at all).
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    Handle(SIGTSTP, OnSuspend);
}

void ReenterRawMode() { SetRaw(); }

bool TerminalSize(int fd, int& columns, int& rows) {
    struct winsize ws;
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

}  // namespace terminal
