// Parsing a key script, and turning it into key events on the machine's clock.
#include "frontends/common/key_script.h"
#include <errno.h>
#include <stdio.h>
#include <functional>
#include <memory>
#include "frontends/common/key_names.h"
#include "frontends/common/outputs.h"
#include "frontends/common/png.h"
#include "frontends/common/typing.h"
#include "platform/host/machine.h"

namespace frontend {

using namespace host;

namespace {
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool ParseCount(const std::string& s, uint64_t& n) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    n = std::stoull(s);
    return true;
}

// Splits "NAME [N]"; a one-character name may be a blank only through Space.
void SplitNameCount(const std::string& rest, std::string& name, std::string& count) {
    size_t blank = rest.find_first_of(" \t");
    name = rest.substr(0, blank);
    count = blank == std::string::npos ? std::string() : Trim(rest.substr(blank));
}

uint16_t KeyLine;  // how many scan lines after its frame's retrace edge a key comes

uint64_t HalfFrameAfter(uint64_t frame) { return KeyRelease(frame, KeyLine); }

void Press(uint64_t frame, const std::string& name, uint64_t releaseTime) {
    AtTime(KeyTime(frame, KeyLine), [name] { KeyDown(name); });
    AtTime(releaseTime, [name] { KeyUp(name); });
}

// A byte of a typed text: its key, or Alt and its digits (frames: one a digit).
uint64_t TypeChar(uint64_t frame, char c) { return TypeCode(frame, uint8_t(c), KeyLine); }
uint64_t TypedFrames(char c) { return CodeFrames(uint8_t(c)); }

// Step i of n from the frame on (it gives the frames it took); each step puts the
// next on the clock when it comes due, so a long line costs nothing up front.
using Step = std::shared_ptr<const std::function<uint64_t(uint64_t frame, uint64_t i)>>;
void StepByStep(uint64_t frame, uint64_t i, uint64_t n, const Step& step) {
    if (i >= n) return;
    uint64_t next = frame + (*step)(frame, i);
    At(frame, [next, i, n, step] { StepByStep(next, i + 1, n, step); });
}
template <class Fn>
void StepByStep(uint64_t frame, uint64_t n, Fn fn) {
    StepByStep(frame, 0, n, std::make_shared<const std::function<uint64_t(uint64_t, uint64_t)>>(fn));
}

uint64_t ActionFrames(const KeyAction& a) {
    switch (a.kind) {
        case KeyAction::Wait:
        case KeyAction::Key:
        case KeyAction::Hold: return a.count;
        case KeyAction::Type: {
            uint64_t frames = 0;
            for (char c : a.text) frames += TypedFrames(c);
            return frames;
        }
        default: return 0;
    }
}
}  // namespace

bool ParseKeyScript(const std::string& script, std::vector<KeyAction>& actions, std::string& error) {
    actions.clear();
    size_t at = 0;
    int number = 0;
    uint64_t frames = 0;
    while (at <= script.size()) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        std::string line = Trim(StripComment(script.substr(at, end - at)));
        at = end + 1;
        number++;
        if (line.empty()) continue;
        size_t blank = line.find_first_of(" \t");
        std::string word = line.substr(0, blank);
        std::string rest = blank == std::string::npos ? std::string() : Trim(line.substr(blank));
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        KeyAction a{KeyAction::Wait, "", 1, number};
        if (word == "wait") {
            if (!ParseCount(rest, a.count)) return fail("wait needs a number of frames");
        } else if (word == "type") {
            a.kind = KeyAction::Type;
            if (rest.empty()) return fail("type needs a text");
            if (rest.find('\0') != std::string::npos) return fail("no key types NUL");
            a.text = rest;
        } else if (word == "key" || word == "hold") {
            a.kind = word == "key" ? KeyAction::Key : KeyAction::Hold;
            std::string count;
            SplitNameCount(rest, a.text, count);
            if (!KnownKey(a.text)) return fail("unknown key '" + a.text + "'");
            if (count.empty() && a.kind == KeyAction::Hold) return fail("hold needs a number of frames");
            if (!count.empty() && !ParseCount(count, a.count)) return fail("bad count '" + count + "'");
            if (a.kind == KeyAction::Hold && a.count == 0) return fail("hold needs at least one frame");
        } else if (word == "shot" || word == "screen") {
            a.kind = word == "shot" ? KeyAction::Shot : KeyAction::Screen;
            if (rest.empty()) return fail(word + " needs a file");
            a.text = rest;
        } else {
            return fail("unknown action '" + word + "'");
        }
        uint64_t length = ActionFrames(a);
        if (length > MaxScriptFrames - frames)
            return fail("the script would run past frame " + std::to_string(MaxScriptFrames) + " (40 hours)");
        frames += length;
        actions.push_back(a);
    }
    return true;
}

bool WriteScreen(const std::string& path) {
    errno = 0;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    return CloseOutput(f, fwrite(TextMemory(), 1, 4000, f) == 4000);
}

uint64_t ScheduleKeyScript(const std::vector<KeyAction>& actions, uint64_t frame, uint16_t keyLine) {
    KeyLine = keyLine;
    for (const KeyAction& a : actions) {
        switch (a.kind) {
            case KeyAction::Wait: break;
            case KeyAction::Type: {
                auto text = std::make_shared<const std::string>(a.text);
                StepByStep(frame, text->size(), [text](uint64_t f, uint64_t i) { return TypeChar(f, (*text)[i]); });
                break;
            }
            case KeyAction::Key: {
                std::string name = a.text;
                StepByStep(frame, a.count, [name](uint64_t f, uint64_t) {
                    Press(f, name, HalfFrameAfter(f));
                    return uint64_t(1);
                });
                break;
            }
            case KeyAction::Hold: Press(frame, a.text, KeyTime(frame + a.count, KeyLine)); break;
            case KeyAction::Shot: {
                std::string file = a.text;
                At(frame, [file] {
                    Frame f;
                    RenderFrame(f);
                    if (!WritePng(f, file)) OutputFailed(file);
                });
                break;
            }
            case KeyAction::Screen: {
                std::string file = a.text;
                At(frame, [file] {
                    if (!WriteScreen(file)) OutputFailed(file);
                });
                break;
            }
        }
        frame += ActionFrames(a);
    }
    return frame;
}

}  // namespace frontend
