#include "frontends/window/window.h"
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <set>
#include "frontends/common/outputs.h"
#include "frontends/common/signals.h"
#include "frontends/common/typing.h"
#include "frontends/window/caption.h"
#include "frontends/window/captures.h"
#include "frontends/window/full_screen.h"
#include "frontends/window/keymap.h"
#include "frontends/window/scaler.h"
#include "base/cp437.h"

namespace frontend {

using namespace host;

namespace {
const int WindowWidth = 960, WindowHeight = 720;
const int AudioRate = 44100;
const int ExitNoDisplay = 1;

struct WindowClosed {};

struct Window {
    SDL_Window* window = nullptr;
    SDL_AudioDeviceID audio = 0;
    Uint64 startCounter = 0;
    uint64_t startFrame = 0;
    std::vector<int16_t> sound;
    Frame frame;
    Scaler scaler;
    std::vector<int> rows;
    bool targetStale = true;  // the window's surface is new: fetch it, draw everything
    std::vector<uint8_t> shown, next;  // what the picture on screen was made of, and the next
    Captures captures;
    FullScreen fullScreen;
    const char* name = "";     // the program's DOS name, for the title
    const char* command = "";  // argv[0], for messages
    std::string dosDir;        // where the program's files go
    std::set<SDL_Scancode> held;  // keys down on the PC by position, to let go of at their release
    std::string caption;       // the line under the picture; none while the program runs
};

// The window's own surface, drawn by us and put on screen row band by row
// band: no renderer, no texture, nothing scaled twice.
void Target(Window& w) {
    SDL_Surface* s = SDL_GetWindowSurface(w.window);
    if (!s || s->format->BytesPerPixel != 4) return;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    uint32_t* pixels = static_cast<uint32_t*>(s->pixels);
    const SDL_PixelFormat& f = *s->format;
    // The line under the picture, where the window has room for it.
    const int band = !w.caption.empty() && CaptionHeight(s->h) * 4 <= s->h ? CaptionHeight(s->h) : 0;
    if (band) DrawCaption(pixels, s->pitch / 4, s->w, s->h - band, s->h, w.caption, f.Rshift, f.Gshift, f.Bshift);
    w.scaler.SetTarget(pixels, s->pitch / 4, FitFourByThree(s->w, s->h - band), f.Rshift, f.Gshift, f.Bshift);
    w.shown.clear();
    w.targetStale = false;
    SDL_UpdateWindowSurface(w.window);
}

// A frame is drawn only when what it is made of changed since the last one.
void Present(Window& w) {
    if (w.targetStale) Target(w);
    PictureMakings(w.next);
    if (w.next == w.shown) return;
    w.shown.swap(w.next);
    RenderFrame(w.frame);
    w.scaler.Draw(w.frame, w.rows);
    if (w.rows.empty()) return;
    std::vector<SDL_Rect> rects;
    int width = SDL_GetWindowSurface(w.window)->w;
    for (size_t i = 0; i + 1 < w.rows.size(); i += 2) rects.push_back(SDL_Rect{0, w.rows[i], width, w.rows[i + 1] - w.rows[i]});
    SDL_UpdateWindowSurfaceRects(w.window, rects.data(), int(rects.size()));
}

// The window's own keys, as DOSBox has them; they never reach the program.
bool WindowKey(Window& w, const SDL_KeyboardEvent& k) {
    // The modifiers as they were at this key: by the time a frame takes its
    // events, a quickly typed Alt may be up again.
    const uint16_t mod = k.keysym.mod;
    const SDL_Scancode key = k.keysym.scancode;
    if (key == SDL_SCANCODE_RETURN && (mod & KMOD_ALT)) {
        if (k.type == SDL_KEYDOWN) {
            w.fullScreen.Toggle();
            w.targetStale = true;
        }
        return true;
    }
    if ((key == SDL_SCANCODE_F5 || key == SDL_SCANCODE_F6) && (mod & KMOD_CTRL)) {
        if (k.type == SDL_KEYDOWN) {
            if (key == SDL_SCANCODE_F5) {
                RenderFrame(w.frame);
                w.captures.Screenshot(w.frame);
            } else {
                w.captures.ToggleRecording(AudioRate);
            }
        }
        return true;
    }
    return false;
}

// A character the person's layout typed goes in by value (frontends/common/typing).
void TypeUtf8(const char* text) {
    bool ok;
    std::u32string chars = base::DecodeUtf8(text, ok);
    if (ok) TypeText(chars);
}

// Ctrl+V and Shift+Insert type the clipboard's text; the V or Insert never reaches the PC.
bool IsPaste(const SDL_Keysym& k) {
    return (k.scancode == SDL_SCANCODE_V && (k.mod & KMOD_CTRL) && !(k.mod & KMOD_ALT)) ||
           (k.scancode == SDL_SCANCODE_INSERT && (k.mod & KMOD_SHIFT));
}

void Paste() {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (text) TypeUtf8(text);
    SDL_free(text);
}

// Events while the program runs: keys go to the emulated keyboard, characters
// by value, other keys by their position.
void HandleEvents(Window& w) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            throw WindowClosed{};
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED))
            w.targetStale = true;
        if (e.type == SDL_TEXTINPUT) {
            TypeUtf8(e.text.text);
            continue;
        }
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) continue;
        if (e.key.repeat) continue;  // the emulated keyboard repeats on its own
        if (WindowKey(w, e.key)) continue;
        bool down = e.type == SDL_KEYDOWN;
        const SDL_Scancode key = e.key.keysym.scancode;
        if (key == SDL_SCANCODE_PAUSE) {
            if (down && (e.key.keysym.mod & KMOD_CTRL)) BreakKey();
            continue;
        }
        if (down && IsPaste(e.key.keysym)) {
            Paste();
            continue;
        }
        const KeyMap* k = PcKey(key);
        if (!k) continue;
        if (down) {
            if (TypesText(e.key.keysym)) continue;  // its character comes as text, by value
            w.held.insert(key);
            ScanDown(k->scan, k->extended);
        } else if (w.held.erase(key)) {
            ScanUp(k->scan, k->extended);
        }
    }
}

// Holds virtual time back to the wall clock; a frontend that fell far behind
// (a stopped window) starts counting afresh instead of racing to catch up.
void Pace(Window& w) {
    double due = double(RetraceCount() - w.startFrame) / FrameHz;
    double freq = double(SDL_GetPerformanceFrequency());
    double elapsed = double(SDL_GetPerformanceCounter() - w.startCounter) / freq;
    if (elapsed - due > 0.25) {
        w.startCounter = SDL_GetPerformanceCounter();
        w.startFrame = RetraceCount();
        return;
    }
    if (due > elapsed) SDL_Delay(Uint32((due - elapsed) * 1000));
}

void OnFrame(Window& w) {
    CheckEndSignal();
    HandleEvents(w);
    Present(w);
    RenderSound(w.sound, AudioRate);
    w.captures.Record(w.sound);
    if (w.audio) {
        // After a stall the queue would hold stale sound: start it afresh.
        if (SDL_GetQueuedAudioSize(w.audio) > AudioRate / 4 * sizeof(int16_t)) SDL_ClearQueuedAudio(w.audio);
        if (!w.sound.empty()) SDL_QueueAudio(w.audio, w.sound.data(), Uint32(w.sound.size() * sizeof(int16_t)));
    }
    Pace(w);
}

// The DOS screen the program left, as text: its rows down to the last that is
// not blank, each without its trailing blanks, code page 437 as UTF-8.
std::string FinalScreenText() {
    const uint8_t* mem = TextMemory();
    const int columns = 80, rows = 25;
    std::vector<std::string> lines;
    for (int r = 0; r < rows; r++) {
        std::u32string line;
        for (int c = 0; c < columns; c++) {
            uint8_t ch = mem[(r * columns + c) * 2];
            line += ch == 0 ? U' ' : base::Cp437ToUnicode(ch);
        }
        while (!line.empty() && line.back() == U' ') line.pop_back();
        lines.push_back(base::EncodeUtf8(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// Every file the run wrote, the program's and the captures, by its full path:
// a program started from a menu has no terminal to tell where they went.
std::vector<std::string> FilesWritten(const Window& w) {
    std::vector<std::string> files;
    for (const DosFileMade& m : DosFilesMade()) {
        if (!m.failed) files.push_back(w.dosDir + "/" + m.name);
    }
    files.insert(files.end(), w.captures.Written().begin(), w.captures.Written().end());
    for (std::string& f : files) {
        if (char* full = realpath(f.c_str(), nullptr)) {
            f = full;
            free(full);
        }
    }
    return files;
}

// The title and the line under the picture name them.
void EndTitle(Window& w, int code) {
    std::string title = std::string(w.name) + " - the program ended (exit code " + std::to_string(code) + ")";
    std::string wrote;
    for (const std::string& f : FilesWritten(w)) wrote += (wrote.empty() ? "" : ", ") + f;
    if (!wrote.empty()) title += " and wrote " + wrote;
    SDL_SetWindowTitle(w.window, (title + ": press a key or close the window").c_str());
    std::string caption = wrote.empty() ? "" : "Written: " + wrote;
    if (caption != w.caption) w.targetStale = true;
    w.caption = caption;
}

// As a PC would: the final screen stays until a key or the window's closing;
// a signal ends the wait too, with its own exit code.
int ShowEnd(Window& w, int code) {
    fputs(FinalScreenText().c_str(), stdout);
    fflush(stdout);
    for (const std::string& f : FilesWritten(w)) fprintf(stderr, "%s: wrote %s\n", w.command, f.c_str());
    EndTitle(w, code);
    if (w.audio) SDL_PauseAudioDevice(w.audio, 1);
    Present(w);
    const int SignalPollMs = 100;  // SDL's wait cannot be woken by a signal handler
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, SignalPollMs)) {
            if (EndSignal()) return 128 + EndSignal();
            continue;
        }
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) return code;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
            w.targetStale = true;
            Present(w);
        }
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            if (WindowKey(w, e.key)) {
                EndTitle(w, code);  // a capture is one more file
                Present(w);
                continue;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat && !IsModifier(e.key.keysym.scancode)) return code;
        }
    }
}
// Without a display SDL falls back to drivers that draw nowhere: a window
// there would run for ever unseen. They are for those who ask for them.
bool SomeoneSees() {
    const char* asked = getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0;
}

int NoDisplay(const Settings& s, const char* why) {
    fprintf(stderr, "%s: no display: use --terminal in a terminal, --headless for scripts\n", s.command);
    if (why && *why) fprintf(stderr, "%s: SDL: %s\n", s.command, why);
    return ExitNoDisplay;
}
}  // namespace

int RunWindow(const Settings& s, const Program& program) {
    MachineOptions machine = s.machine;
    if (!s.maxFramesGiven) machine.maxFrames = 0;  // a person ends it by closing the window
    // The window's own framebuffer (shared memory on X11), not one emulated with a
    // GL texture: only the rows that changed travel, and nothing is scaled twice.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL would turn SIGINT and SIGTERM into a quiet close of the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return NoDisplay(s, SDL_GetError());
    if (!SomeoneSees()) {
        SDL_Quit();
        return NoDisplay(s, nullptr);
    }
    CatchEndSignals();
    Window w;
    w.name = program.name;
    w.command = s.command;
    w.dosDir = s.machine.dosDir;
    w.captures.SetName(s.command);
    w.window = SDL_CreateWindow(machine.commandLine.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                WindowWidth, WindowHeight, SDL_WINDOW_RESIZABLE);
    if (!w.window || !SDL_GetWindowSurface(w.window)) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return NoDisplay(s, why.c_str());
    }
    w.fullScreen.Attach(w.window);
    if (s.fullscreen) w.fullScreen.Toggle();
    SDL_AudioSpec want = {}, have = {};
    want.freq = AudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    w.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (w.audio) SDL_PauseAudioDevice(w.audio, 0);
    else fprintf(stderr, "no sound: %s\n", SDL_GetError());

    Reset(machine, program.data, program.dataBytes);
    ScheduleKeyScript(s.actions, 0, s.keyLine);
    SDL_StartTextInput();
    w.startCounter = SDL_GetPerformanceCounter();
    OnRetrace([&w] { OnFrame(w); });
    int code;
    try {
        code = RunProgram(program.main);
        if (!s.screen.empty() && !WriteScreen(s.screen)) OutputFailed(s.screen);
        // Ended by itself (an exit, or a return from its main), not by the frame limit.
        if (ExitCode() >= 0 || code == 0) code = ShowEnd(w, code);
    } catch (const WindowClosed&) {
        code = 0;
    }
    w.captures.StopRecording();
    if (w.audio) SDL_CloseAudioDevice(w.audio);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return code;
}

}  // namespace frontend
