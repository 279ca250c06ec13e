// The browser page: the emulated PC compiled to WebAssembly. The program runs as
// the usual call stack that polls the machine; at a retrace edge the page hands
// the frame (when it changed) and the sound to the browser and, through Asyncify,
// gives the browser its turn until the next retrace is due on the wall clock (70
// a second, whatever the display's own rate). With a key script it runs as fast as it can instead and
// yields only now and then, so the page stays alive.
#include "frontends/web/web_frontend.h"
#include <emscripten.h>
#include <string.h>
#include <vector>
#include "frontends/common/key_names.h"
#include "base/cp437.h"
#include "frontends/common/png.h"
#include "frontends/common/typing.h"

extern "C" {
// frontends/web/glue.js
void WebPresent(const uint8_t* rgba, int width, int height, int top, int bottom);
void WebFilesChanged();
void WebSound(const int16_t* samples, int count, int rate);
void WebSleepUntil(double ms);   // async: gives the browser its turn until then (performance.now())
void WebYield();                 // async: lets the browser run its queued tasks
int WebSavePng(const char* path, const uint8_t* rgba, int width, int height);
void WebEnded(int code);
}

namespace frontend {

namespace {
const int SoundRate = 44100;
// A run on a key script yields after this much work: often enough for the page
// to draw, rarely enough that yielding costs nothing to speak of.
const double SliceMs = 50;
// A page that fell further behind than this counts afresh (Pace).
const double MaxLagMs = 250;

struct Page {
    bool fast = false;
    double baseTime = -1;  // the wall clock (ms) at which retrace baseFrame was due
    uint64_t baseFrame = 0;
    double lastYield = 0;
    host::Frame frame;
    std::vector<uint8_t> makings, shownMakings;  // what the picture on the canvas was made of, and the next
    std::vector<uint8_t> shownRgb;               // the frame last handed over, to find the rows that changed
    std::vector<uint8_t> rgba;                   // the canvas's copy of the picture
    std::vector<int16_t> sound;
    uint32_t fileCalls = 0;
} P;

// A frame as a canvas takes it.
void ToRgba(const host::Frame& f, std::vector<uint8_t>& rgba) {
    size_t pixels = size_t(f.width) * f.height;
    rgba.resize(pixels * 4);
    const uint8_t* in = f.rgb.data();
    uint8_t* out = rgba.data();
    for (size_t i = 0; i < pixels; i++, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0xFF;
    }
}

// As the native window does: a frame is made only when what it is made of
// changed, and only its rows that changed are converted and handed over, as one
// band the canvas takes in place.
void Present() {
    host::PictureMakings(P.makings);
    // memcmp: std::vector's == goes byte by byte in this build.
    if (P.makings.size() == P.shownMakings.size() &&
        memcmp(P.makings.data(), P.shownMakings.data(), P.makings.size()) == 0)
        return;
    P.shownMakings.swap(P.makings);
    host::RenderFrame(P.frame);
    const host::Frame& f = P.frame;
    const size_t lineBytes = size_t(f.width) * 3;
    const bool resized = P.shownRgb.size() != f.rgb.size();
    if (resized) {
        P.shownRgb.assign(f.rgb.size(), 0);
        P.rgba.assign(size_t(f.width) * f.height * 4, 0xFF);
    }
    int top = f.height, bottom = 0;
    for (int y = 0; y < f.height; y++) {
        const uint8_t* now = f.rgb.data() + y * lineBytes;
        uint8_t* was = P.shownRgb.data() + y * lineBytes;
        if (!resized && memcmp(now, was, lineBytes) == 0) continue;
        memcpy(was, now, lineBytes);
        uint8_t* out = P.rgba.data() + size_t(y) * f.width * 4;
        for (int x = 0; x < f.width; x++, now += 3, out += 4) {
            out[0] = now[0];
            out[1] = now[1];
            out[2] = now[2];
        }
        if (y < top) top = y;
        bottom = y + 1;
    }
    if (top < bottom) WebPresent(P.rgba.data(), f.width, f.height, top, bottom);
}

// The page lists the program's files anew whenever it has made, written or
// closed one, not at every picture.
void NoteFiles() {
    uint32_t calls = host::DosCalls(host::DosCall::Create) + host::DosCalls(host::DosCall::Write) +
                     host::DosCalls(host::DosCall::Close);
    if (calls == P.fileCalls) return;
    P.fileCalls = calls;
    WebFilesChanged();
}

void PlaySound() {
    host::RenderSound(P.sound, SoundRate);
    if (!P.sound.empty()) WebSound(P.sound.data(), int(P.sound.size()), SoundRate);
}

// Holds virtual time back to the wall clock, as the native window does: the page
// sleeps on a timer until this frame is due, so the browser draws only when the
// picture changed (waiting for every display frame costs it more than all our
// work on a still screen). A page that fell further behind (a busy machine, a
// hidden tab) counts afresh from now instead of racing to catch up.
void Pace() {
    const uint64_t frame = host::RetraceCount();
    const double now = emscripten_get_now();
    double due = P.baseTime + double(frame - P.baseFrame) * 1000 / host::FrameHz;
    if (P.baseTime < 0 || now - due > MaxLagMs) {
        P.baseTime = due = now;
        P.baseFrame = frame;
    }
    WebSleepUntil(due);
}

void OnFrame() {
    NoteFiles();
    if (P.fast) {
        if (emscripten_get_now() - P.lastYield < SliceMs) return;
        Present();
        WebYield();
        P.lastYield = emscripten_get_now();
        return;
    }
    Present();
    PlaySound();
    Pace();
}
}  // namespace

// A key script's shot, encoded by the browser.
bool WritePng(const host::Frame& f, const std::string& path) {
    std::vector<uint8_t> rgba;
    ToRgba(f, rgba);
    return WebSavePng(path.c_str(), rgba.data(), f.width, f.height) != 0;
}

int RunPage(const Settings& s, const Program& program) {
    P = Page();
    P.fast = !s.keys.empty();
    P.lastYield = emscripten_get_now();
    host::MachineOptions machine = s.machine;
    if (!P.fast && !s.maxFramesGiven) machine.maxFrames = 0;  // a person ends it by leaving the page
    host::Reset(machine, program.data, program.dataBytes);
    ScheduleKeyScript(s.actions, 0);
    host::OnRetrace(OnFrame);
    int code = RunProgram(program.main);
    Present();  // the final screen stays
    NoteFiles();
    WebEnded(code);
    return code;
}

}  // namespace frontend

// The page's keyboard (page.js), between the program's frames.
extern "C" {
EMSCRIPTEN_KEEPALIVE void WebScanDown(int scan, int extended) { host::ScanDown(uint8_t(scan), extended != 0); }
EMSCRIPTEN_KEEPALIVE void WebScanUp(int scan, int extended) { host::ScanUp(uint8_t(scan), extended != 0); }
EMSCRIPTEN_KEEPALIVE void WebBreakKey() { host::BreakKey(); }  // Pause with Ctrl held
// A character the person typed or pasted, by its Unicode value: 0 when DOS has
// no form of it and it was left out.
EMSCRIPTEN_KEEPALIVE int WebType(int character) { return frontend::TypeText(std::u32string(1, char32_t(character))) == 0; }
// Enter, Backspace or Del (0, 1, 2: keys.js) from a system keyboard, in its turn
// after the text.
EMSCRIPTEN_KEEPALIVE void WebTypeKey(int key) {
    static const char* const Keys[] = {"Enter", "Backspace", "Del"};
    if (key >= 0 && key < 3) frontend::TypeKey(Keys[key]);
}
// What a DOS byte of a file name shows as (code page 437).
EMSCRIPTEN_KEEPALIVE int WebCharacter(int code) { return int(base::Cp437ToUnicode(uint8_t(code))); }
// Where the text cursor shows: row * 80 + column, -1 while it is off (or the
// screen is not text), for the page's zoom on a narrow screen.
EMSCRIPTEN_KEEPALIVE int WebCursor() {
    const host::VgaState& v = host::Vga();
    if (v.mode != 0x03 || (v.crtc[0x0A] & 0x20) || (v.crtc[0x0A] & 0x1F) > (v.crtc[0x0B] & 0x1F)) return -1;
    int at = (v.crtc[0x0E] << 8 | v.crtc[0x0F]) - host::StartAddress();
    return at >= 0 && at < 80 * 25 ? at : -1;
}
// The page's button: Ctrl pressed, Pause, Ctrl let go.
EMSCRIPTEN_KEEPALIVE void WebCtrlBreak() {
    frontend::KeyDown("CtrlBreak");
    frontend::KeyUp("CtrlBreak");
}
}
