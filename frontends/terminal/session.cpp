#include "frontends/terminal/session.h"
#include <algorithm>
#include <chrono>
#include <deque>
#include <errno.h>
#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "frontends/common/key_names.h"
#include "frontends/common/key_script.h"
#include "frontends/common/outputs.h"
#include "frontends/common/typing.h"
#include "frontends/terminal/ansi16.h"
#include "frontends/terminal/dropfile.h"
#include "frontends/terminal/encoder.h"
#include "frontends/terminal/keys.h"
#include "frontends/terminal/line.h"
#include "frontends/terminal/picture.h"
#include "frontends/terminal/results.h"
#include "frontends/terminal/tty.h"

namespace terminal {

namespace {
const double TerminalEscTimeout = 0.1;  // a local terminal sends a sequence at once
const double DoorEscTimeout = 0.25;     // a board's line may split one
const uint64_t HoldFrames = 4;          // a key is held this long: raw readers see it
const size_t MaxBiosKeys = 8;           // keys waiting in the BIOS buffer at most
const size_t MaxQueuedKeys = 64;        // a paste longer than this is cut
const uint64_t TickFrames = 4;          // a door sends at most once a timer tick
const uint64_t RestFrames = 3;          // a door's palette counts as resting after this
const uint64_t OverdueFrames = 70;      // a palette that never rests is shown once a second
const double FallBehind = 0.25;         // seconds behind the wall clock: start counting afresh
const double TimeUpGrace = 1;           // seconds the line has to take the word that time is up
const int ExitUsage = 2;

const char TerminalStart[] = "\x1b[0m\x1b[?7l\x1b[?25l\x1b[2J";
const char TerminalRestore[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";
const char DoorStart[] = "\x1b[0m\x1b[2J\x1b[H";
const char DoorRestore[] = "\x1b[0m\x1b[?25h";

struct SessionEnd {
    int code;
};

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- the session's state --------------------------------------------------------
bool Door;
Dropfile Drop;
double Deadline;          // door: when the caller's time runs out; terminal: never
double WriteUntil;        // how long the write under way may wait for the line
bool SayingTimeUp;
double BytesPerSecond;    // door: what the caller's modem carries; 0: not limited
double Budget, BudgetAt;  // door: bytes the line may take now
Line Conn;
bool InputOpen;
Shown Screen;
Picture Next;
KeyReader Reader;
std::deque<std::string> Queued;
std::string HeldKey;
uint64_t ReleaseFrame;
uint64_t TypedUntil;  // an Alt code's digits are being typed until this frame
double PaceStart;
uint64_t PaceFrame;
uint64_t LastSend;
uint64_t PaletteMoved;
uint8_t LastDac[256][3];
double NextSendAt;

// ---- the line ---------------------------------------------------------------------
int SignalCode(int sig) { return Door && sig == SIGHUP ? ExitCarrierLost : 128 + sig; }

void CheckEnd() {
    if (int sig = EndingSignal()) throw SessionEnd{SignalCode(sig)};
}

bool GiveUpWriting() { return EndingSignal() != 0 || Seconds() >= WriteUntil; }

void TimeUp();

// Every byte to the person goes through here. A line that takes nothing is
// waited for until the caller's time is up or a signal asks to end, no longer.
void Send(const std::string& bytes, double until = -1) {
    WriteUntil = until >= 0 ? until : Deadline;
    switch (LineWrite(Conn, bytes, GiveUpWriting)) {
        case LineResult::Done: return;
        case LineResult::Closed: throw SessionEnd{Door ? ExitCarrierLost : 128 + SIGHUP};
        case LineResult::GaveUp:
            CheckEnd();
            TimeUp();
    }
}

void Place();

// A terminal stopped (Ctrl+Z, SIGTSTP) is given back to the shell as it was;
// when it runs again, in raw mode anew, the whole screen is drawn again.
void CheckJobControl() {
    if (Door) return;
    bool away = false;
    if (TakeSuspend()) {
        CloseLine(Conn);  // the shell gets its terminal's flags back too
        StopProcess();
        OpenLine(Conn);
        away = true;
    }
    if (TakeContinued()) away = true;
    if (!away) return;
    ReenterRawMode();
    Send(TerminalStart);
    Place();
}

void CheckSignals() {
    CheckEnd();
    CheckJobControl();
}

// Reads what the line has (waiting up to `seconds`) and turns it into keys.
void Receive(double seconds) {
    if (!InputOpen) {
        if (seconds > 0) usleep(useconds_t(seconds * 1e6));
        return;
    }
    std::string bytes;
    LineResult r = LineRead(Conn, seconds, bytes);
    CheckSignals();
    if (r == LineResult::Closed) {
        if (Door) throw SessionEnd{ExitCarrierLost};
        InputOpen = false;  // a terminal run on a key script may have no input at all
    }
    // Ctrl+Z at a terminal stops the program, as it would any other.
    if (!Door && bytes.find('\x1a') != std::string::npos) {
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1a'), bytes.end());
        raise(SIGTSTP);
    }
    std::vector<std::string> keys;
    Feed(Reader, bytes, Seconds(), keys);
    Expire(Reader, Seconds(), keys);
    for (const std::string& k : keys) {
        uint8_t code;
        if (Queued.size() < MaxQueuedKeys && (frontend::KnownKey(k) || frontend::TypedCode(k, code)))
            Queued.push_back(k);
    }
}

// ---- keys -------------------------------------------------------------------------
// A terminal sends no key releases: each key is pressed for a few frames (so the
// pager and the intro, which read port 60h, see it held), a repeat presses it
// again, and the queue gives the program one key a frame, as a typist would.
void DeliverKeys() {
    const uint64_t frame = host::RetraceCount();
    if (!HeldKey.empty() && frame >= ReleaseFrame) {
        frontend::KeyUp(HeldKey);
        HeldKey.clear();
    }
    if (frame < TypedUntil || Queued.empty() || host::BiosKeysWaiting() >= MaxBiosKeys) return;
    if (!HeldKey.empty()) frontend::KeyUp(HeldKey);
    HeldKey.clear();
    std::string key = Queued.front();
    Queued.pop_front();
    // A character no US key types (as UTF-8 from the reader): Alt and its code
    // page 437 digits on the keypad, a frame each, before the next key.
    uint8_t code;
    if (!frontend::KnownKey(key) && frontend::TypedCode(key, code)) {
        TypedUntil = frame + frontend::TypeCode(frame, code);
        return;
    }
    HeldKey = key;
    frontend::KeyDown(HeldKey);
    ReleaseFrame = frame + HoldFrames;
}

// ---- the picture --------------------------------------------------------------------
void Draw() {
    TakePicture(Next);
    if (Door) ReduceTo16Colours(Next);
    std::string out;
    Encode(Next, Screen, out);
    if (out.empty()) return;
    const double start = Seconds();
    Send(out);
    const double end = Seconds();
    NextSendAt = end + (end - start);  // a slow line gets every other chance at most
    Budget -= double(out.size());
}

// A door skips what a modem cannot carry: at most one picture a tick, none while
// the palette moves (a fade shows where it comes to rest), none beyond the
// line's speed.
bool DoorMaySend(uint64_t frame) {
    if (memcmp(LastDac, host::Vga().dac, sizeof LastDac) != 0) {
        memcpy(LastDac, host::Vga().dac, sizeof LastDac);
        PaletteMoved = frame;
    }
    if (BytesPerSecond > 0) {
        const double now = Seconds();
        Budget = std::min(BytesPerSecond, Budget + (now - BudgetAt) * BytesPerSecond);
        BudgetAt = now;
        if (Budget < 0) return false;
    }
    const uint64_t since = frame - LastSend;
    return since >= TickFrames && (frame - PaletteMoved >= RestFrames || since >= OverdueFrames);
}

// ---- the terminal's size --------------------------------------------------------------
bool BigEnough(int& columns, int& rows) {
    if (!TerminalSize(Conn.out, columns, rows)) {
        columns = Columns;
        rows = Rows;
    }
    return columns >= Columns && rows >= Rows;
}

std::string TooSmallMessage(int columns, int rows) {
    return "This terminal has " + std::to_string(columns) + " columns and " + std::to_string(rows) +
           " rows; the program needs at least " + std::to_string(Columns) + " x " + std::to_string(Rows) + ".";
}

// The picture sits in the middle of a larger terminal. A terminal made too
// small holds the program (its time stands still) with a message until it is
// large enough again.
void Place() {
    int columns, rows;
    while (!BigEnough(columns, rows)) {
        Send(std::string("\x1b[0m\x1b[2J\x1b[H") + TooSmallMessage(columns, rows) + "\r\nMake it larger to go on.");
        while (!TakeResize()) {
            CheckEnd();
            Receive(0.1);
        }
    }
    Screen.top = (rows - Rows) / 2;
    Screen.left = (columns - Columns) / 2;
    Forget(Screen);
    Send("\x1b[0m\x1b[2J");
    PaceStart = Seconds();
    PaceFrame = host::RetraceCount();
}

// ---- each frame -------------------------------------------------------------------------
// The door's end when the caller's time runs out: a word to the caller if the
// line takes it within a second, then exit code 4.
void TimeUp() {
    if (!SayingTimeUp) {
        SayingTimeUp = true;
        std::string text = "Sorry, " + Drop.caller + ", your time on the board is up.";
        std::string out = "\x1b[0m\x1b[2J\x1b[H";
        for (char c : text) AppendChar(Flavour::Ansi16, uint8_t(c), out);
        Send(out + "\r\n", Seconds() + TimeUpGrace);
    }
    throw SessionEnd{ExitTimeUp};
}

// Holds virtual time back to the wall clock, reading keys while it waits.
void Pace() {
    const double due = PaceStart + double(host::RetraceCount() - PaceFrame) / host::FrameHz;
    double now = Seconds();
    if (now - due > FallBehind) {
        PaceStart = now;
        PaceFrame = host::RetraceCount();
        return;
    }
    while (now < due) {
        Receive(due - now);
        now = Seconds();
    }
}

void OnFrame() {
    CheckSignals();
    if (Seconds() >= Deadline) TimeUp();
    if (!Door && TakeResize()) Place();
    Receive(0);
    DeliverKeys();
    const uint64_t frame = host::RetraceCount();
    if (Door ? DoorMaySend(frame) : Seconds() >= NextSendAt) {
        Draw();
        LastSend = frame;
    }
    host::OplWrites().clear();  // no sound: nothing keeps the chip's writes
    Pace();
}

// The line to the caller: the telnet socket DOOR32.SYS names when the board
// passed it on, else standard input and output. A handle that is not an
// inherited socket is never used: it could be any file of this process.
// Behind a plain socket (inetd, socat) standard I/O carries telnet too: --telnet,
// or DOOR32.SYS's comm type 2 with no socket passed on, takes its commands out.
void ChooseLine(bool telnet) {
    Conn = Line{};
    if (Door && Drop.comm == Dropfile::Telnet && IsSocket(Drop.handle)) {
        Conn.in = Conn.out = Drop.handle;
        Conn.telnet = true;
    }
    if (Door && (telnet || Drop.comm == Dropfile::Telnet)) Conn.telnet = true;
}

void Reset() {
    Screen = Shown{};
    Screen.flavour = Door ? Flavour::Ansi16 : Flavour::Unicode;
    Forget(Screen);
    Reader = KeyReader{};
    Reader.escTimeout = Door ? DoorEscTimeout : TerminalEscTimeout;
    Reader.cp437 = Door;  // a caller's terminal speaks code page 437, as the door draws
    Queued.clear();
    HeldKey.clear();
    InputOpen = true;
    SayingTimeUp = false;
    LastSend = PaletteMoved = 0;
    NextSendAt = 0;
    memset(LastDac, 0, sizeof LastDac);
    BytesPerSecond = Door && Drop.comm != Dropfile::Local ? double(Drop.baud) / 10 : 0;
    Budget = BytesPerSecond;
    BudgetAt = Seconds();
}

// The end: the last picture, the cursor where the program left it, so what the
// shell or the board writes next comes where DOS would write it.
void Finish() {
    Draw();
    const host::VgaState& v = host::Vga();
    std::string out = "\x1b[0m\x1b[" + std::to_string(Screen.top + v.cursorRow + 1) + ";" +
                      std::to_string(Screen.left + v.cursorColumn + 1) + "H";
    Send(out);
}

int Run(const frontend::Settings& s, const frontend::Program& program) {
    // A board's door writes only where the sysop said; a folder that is not
    // there would lose every caller's file without a word.
    struct stat st;
    if (stat(s.machine.dosDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        fprintf(stderr, "%s: --dir %s: no such directory\n", s.command, s.machine.dosDir.c_str());
        return ExitUsage;
    }
    ChooseLine(s.telnet);
    Reset();
    if (!Door) {
        int columns, rows;
        if (!isatty(Conn.out)) {
            fprintf(stderr, "%s: --terminal draws on a terminal: standard output is none (for a board: --door)\n",
                    s.command);
            return ExitUsage;
        }
        if (!BigEnough(columns, rows)) {
            fprintf(stderr, "%s\n", TooSmallMessage(columns, rows).c_str());
            return ExitTooSmall;
        }
    }
    CallFolder folder;
    if (!Door) {
        folder.dir = folder.work = s.machine.dosDir;
    } else if (!OpenCallFolder(s.machine.dosDir, s.overwrite, folder)) {
        fprintf(stderr, "%s: --dir %s: cannot make the call's folder there: %s\n", s.command,
                s.machine.dosDir.c_str(), strerror(errno));
        return ExitUsage;
    }
    OpenLine(Conn);
    if (!EnterRawMode(Conn.in)) EnterRawMode(Conn.out);
    SetRestoreBytes(Conn.out, Door ? DoorRestore : TerminalRestore);
    Deadline = Door ? Seconds() + double(Drop.secondsLeft) : HUGE_VAL;

    int code = 0;
    bool ended = false;  // the program ended by itself
    try {
        CheckEnd();  // a hang-up while the door started
        Send(Door ? DoorStart : TerminalStart);
        if (!Door) Place();
        host::MachineOptions machine = s.machine;
        machine.dosDir = folder.work;
        if (!s.maxFramesGiven) machine.maxFrames = 0;  // the person or the board ends it
        host::Reset(machine, program.data, program.dataBytes);
        frontend::ScheduleKeyScript(s.actions, 0);
        PaceStart = Seconds();
        PaceFrame = 0;
        host::OnRetrace(OnFrame);
        code = frontend::RunProgram(program.main);
        ended = true;
        Finish();
    } catch (const SessionEnd& e) {
        if (!ended) code = e.code;  // a line lost after the end changes nothing
    }
    // A session cut short (the caller gone, the time up, a signal) cuts the program
    // short between two of its DOS calls: what it had not closed goes, so no file
    // stays half written.
    if (!ended) host::DiscardOpenFiles();
    if (Door) {
        std::vector<std::string> kept = CollectResults(folder);
        std::string line = CallLogLine(LocalTimeNow(), Drop.node, Drop.caller, program.name, code, kept);
        if (!AppendCallLog(folder.dir, line))
            fprintf(stderr, "%s: cannot add to %s/%s: %s\n", s.command, folder.dir.c_str(), CallsLog, strerror(errno));
    }
    if (!s.screen.empty() && !frontend::WriteScreen(s.screen)) frontend::OutputFailed(s.screen);
    RestoreTerminal();
    CloseLine(Conn);
    return code;
}
}  // namespace

int RunTerminal(const frontend::Settings& s, const frontend::Program& program) {
    Door = false;
    InstallSignalHandlers(true);
    Drop = Dropfile{};
    return Run(s, program);
}

int RunDoor(const frontend::Settings& s, const frontend::Program& program) {
    Door = true;
    InstallSignalHandlers(false);  // first of all: a board may hang up at once
    std::string text, error;
    if (!LoadDropfile(s.frontendValue, text, error)) {
        fprintf(stderr, "%s: the dropfile %s: %s\n", s.command, s.frontendValue.c_str(), error.c_str());
        return EndingSignal() ? SignalCode(EndingSignal()) : ExitUsage;
    }
    if (!ReadDropfile(text, Drop, error)) {
        fprintf(stderr, "%s: %s: %s\n", s.command, s.frontendValue.c_str(), error.c_str());
        return ExitUsage;
    }
    return Run(s, program);
}

}  // namespace terminal
