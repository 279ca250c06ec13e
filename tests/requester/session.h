// A whole requester session on the emulated PC, in this process: keys at chosen
// frames, text memory and the machine's state taken at chosen frames, the exit code
// at the end.
#pragma once
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "display/editor.h"
#include "platform/console.h"
#include "platform/host/key_script.h"
#include "platform/host/machine.h"
#include "requester/close_requester.h"
#include "requester/panel.h"
#include "requester/request_fields.h"
#include "requester/requester.h"

namespace session {

// Long enough for the melt and the fade in of the form.
const uint64_t StartFrames = 400;
// A slide of the panel (25 retraces) and a little.
const uint64_t SlideFrames = 30;
// The two fades of the close-down and a little.
const uint64_t CloseFrames = 200;

// Text memory, rows counted as the console counts them (text rows, not screen rows).
struct Screen {
    std::vector<uint8_t> bytes;  // text memory 0..4479: the strip and the form
    uint8_t cursorColumn = 0, cursorRow = 0;  // 1-based, console coordinates
    uint16_t cursorShape = 0;
    uint16_t startAddress = 0;
    uint16_t splitLine = 0;
    uint8_t Char(int col, int row) const { return bytes[((row - 1) * 80 + (col - 1)) * 2]; }
    uint8_t Attr(int col, int row) const { return bytes[((row - 1) * 80 + (col - 1)) * 2 + 1]; }
    std::string Text(int col, int row, int n) const {
        std::string s;
        for (int i = 0; i < n; i++) s += char(Char(col + i, row));
        return s;
    }
    std::string Row(int row) const {
        std::string s = Text(1, row, 80);
        while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
        return s;
    }
};

inline std::vector<uint8_t> RequesterData() {
    std::ifstream in(std::string(DATA_DIR) + "/requester.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void ClearProgramState() {
    std::memset(&RequestAnswers, 0, sizeof RequestAnswers);
    AbortAnswer = PerfectAnswer = 0;
    RequestFileError = 0;
    CurrentField = 1;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Session {
public:
    explicit Session(const std::string& name) {
        dir_ = std::string(BUILD_DIR) + "/test-out/requester-" + name;
        std::string cmd = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) dir_.clear();
        Wait(StartFrames);
    }
    const std::string& Dir() const { return dir_; }
    uint64_t Frame() const { return frame_; }

    Session& Wait(uint64_t frames) {
        frame_ += frames;
        return *this;
    }
    // Pressed at the current frame, released one frame later.
    Session& Key(const std::string& name, int times = 1) {
        for (int i = 0; i < times; i++) {
            actions_.push_back({frame_, [name] { host::KeyDown(name); }});
            actions_.push_back({frame_ + 1, [name] { host::KeyUp(name); }});
            frame_ += 2;
        }
        return *this;
    }
    Session& Type(const std::string& text) {
        for (char c : text) Key(c == ' ' ? std::string("Space") : std::string(1, c));
        return *this;
    }
    // Text memory and the display as they stand at the current frame.
    std::shared_ptr<Screen> Snap() {
        auto screen = std::make_shared<Screen>();
        actions_.push_back({frame_, [screen] {
                                screen->bytes.assign(host::TextMemory(), host::TextMemory() + 4480);
                                screen->cursorColumn = uint8_t(host::Vga().cursorColumn + 1);
                                screen->cursorRow = uint8_t(host::Vga().cursorRow + 1);
                                screen->cursorShape = host::Vga().cursorShape;
                                screen->startAddress = host::StartAddress();
                                screen->splitLine = host::SplitLine();
                            }});
        return screen;
    }
    // CurrentField at the current frame.
    std::shared_ptr<uint8_t> Field() {
        auto field = std::make_shared<uint8_t>(0);
        actions_.push_back({frame_, [field] { *field = CurrentField; }});
        return field;
    }
    Session& Then(std::function<void()> fn) {
        actions_.push_back({frame_, std::move(fn)});
        return *this;
    }
    // A key script of tests/requester/scripts, from frame 0 on, instead of keys
    // given here.
    Session& Script(const std::string& name) {
        script_ = ReadFile(std::string(SOURCE_DIR) + "/tests/requester/scripts/" + name);
        return *this;
    }
    Session& DiskFree(uint64_t bytes) {
        diskFree_ = bytes;
        return *this;
    }

    // Runs the program to its end; the exit code, or -1 when it did not end.
    int Run(uint64_t maxFrames = 20000) {
        static const std::vector<uint8_t> data = RequesterData();
        host::MachineOptions options;
        options.dosDir = dir_;
        options.maxFrames = maxFrames;
        options.commandLine = "REQUESTR";
        if (diskFree_) options.diskFreeBytes = diskFree_;
        host::Reset(options, data.data(), uint32_t(data.size()));
        ClearProgramState();
        for (auto& a : actions_) host::At(a.frame, a.fn);
        if (!script_.empty()) {
            std::vector<host::KeyAction> keys;
            std::string error;
            if (!host::ParseKeyScript(script_, keys, error)) return -3;
            host::ScheduleKeyScript(keys, 0);
        }
        try {
            con::Init();  // as the program does before it runs
            RunRequester();
        } catch (const host::ProgramExit& e) {
            return e.code;
        } catch (...) {
            return -1;
        }
        return -2;
    }

    std::string File(const std::string& name) const { return ReadFile(dir_ + "/" + name); }

private:
    struct Action {
        uint64_t frame;
        std::function<void()> fn;
    };
    std::string dir_;
    uint64_t frame_ = 0;
    uint64_t diskFree_ = 0;
    std::string script_;
    std::vector<Action> actions_;
};

}  // namespace session
