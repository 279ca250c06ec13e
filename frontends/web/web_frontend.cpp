// The browser page: the emulated PC compiled to WebAssembly. The program runs as
// the usual call stack that polls the machine; at a retrace edge the page hands
// the frame and the sound to the browser and, through Asyncify, gives the browser
// its turn until the display is due for a later frame (70 a second, whatever the
// display's own rate). With a key script it runs as fast as it can instead and
// yields only now and then, so the page stays alive.
#include "frontends/web/web_frontend.h"
#include <emscripten.h>
#include <vector>
#include "frontends/common/key_names.h"
#include "base/cp437.h"
#include "frontends/common/png.h"
#include "frontends/common/typing.h"

extern "C" {
// frontends/web/glue.js
void WebPresent(const uint8_t* rgba, int width, int height);
void WebSound(const int16_t* samples, int count, int rate);
double WebNextAnimationFrame();  // async: the timestamp (ms) of the next display frame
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
// A page that fell further behind than this (a hidden tab, a busy machine)
// counts afresh from now instead of racing to catch up.
const double MaxLagFrames = host::FrameHz / 4;

struct Page {
    bool fast = false;
    double baseTime = -1;  // the display's clock (ms) at baseFrame
    uint64_t baseFrame = 0;
    uint64_t dueFrame = 0;
    double lastYield = 0;
    host::Frame frame;
    std::vector<uint8_t> rgba, shown;
    std::vector<int16_t> sound;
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

// Nothing is handed over when nothing changed.
void Present() {
    host::RenderFrame(P.frame);
    ToRgba(P.frame, P.rgba);
    if (P.rgba == P.shown) return;
    P.shown = P.rgba;
    WebPresent(P.rgba.data(), P.frame.width, P.frame.height);
}

void PlaySound() {
    host::RenderSound(P.sound, SoundRate);
    if (!P.sound.empty()) WebSound(P.sound.data(), int(P.sound.size()), SoundRate);
}

// Waits for the display frames until one is due that the PC has not reached.
void WaitForDisplay() {
    uint64_t now = host::RetraceCount();
    while (P.dueFrame <= now) {
        double t = WebNextAnimationFrame();
        if (P.baseTime < 0 || (t - P.baseTime) * host::FrameHz / 1000 - double(now - P.baseFrame) > MaxLagFrames) {
            P.baseTime = t;
            P.baseFrame = now;
        }
        P.dueFrame = P.baseFrame + uint64_t((t - P.baseTime) * host::FrameHz / 1000);
    }
}

void OnFrame() {
    if (P.fast) {
        if (emscripten_get_now() - P.lastYield < SliceMs) return;
        Present();
        WebYield();
        P.lastYield = emscripten_get_now();
        return;
    }
    if (host::RetraceCount() < P.dueFrame) return;  // catching up: the display shows a later frame
    Present();
    PlaySound();
    WaitForDisplay();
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
