// A whole apply session on the emulated PC, in this process: keys at chosen frames,
// text memory taken at chosen frames, the exit code at the end.
#pragma once
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "apply/answers.h"
#include "apply/form_file.h"
#include "apply/title.h"
#include "platform/console.h"
#include "platform/host/machine.h"

namespace session {

// Esc held from the start cuts the logo intro short; released before the title
// takes keys, so its repeats are flushed with the intro.
const uint64_t IntroEscFrames = 200;
// Then long enough for the intro's fade out and the fade in of the title.
const uint64_t StartFrames = 400;
// Two fades and a little: one screen hands over to the next.
const uint64_t ChangeFrames = 200;

// Empty when the program had ended before the frame of the snap.
struct Screen {
    std::vector<uint8_t> bytes;  // text memory 0..3999
    uint8_t Byte(size_t i) const { return i < bytes.size() ? bytes[i] : 0; }
    uint8_t Char(int col, int row) const { return Byte(((row - 1) * 80 + (col - 1)) * 2); }
    uint8_t Attr(int col, int row) const { return Byte(((row - 1) * 80 + (col - 1)) * 2 + 1); }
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

inline std::vector<uint8_t> ApplyData() {
    std::ifstream in(std::string(DATA_DIR) + "/apply.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void ClearProgramState() {
    std::memset(&GeneralAnswers, 0, sizeof GeneralAnswers);
    std::memset(&ArtistAnswers, 0, sizeof ArtistAnswers);
    std::memset(&CoderAnswers, 0, sizeof CoderAnswers);
    std::memset(&ComposerAnswers, 0, sizeof ComposerAnswers);
    std::memset(&CourierAnswers, 0, sizeof CourierAnswers);
    std::memset(&HqDistroAnswers, 0, sizeof HqDistroAnswers);
    FileBaseName.length = 0;
    FileCreateError = 0;
    LastKey = 0;
}

class Session {
public:
    explicit Session(const std::string& name) {
        dir_ = std::string(BUILD_DIR) + "/test-out/apply-" + name;
        std::string cmd = "rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) dir_.clear();
        Then([] { host::KeyDown("Esc"); });
        Wait(IntroEscFrames);
        Then([] { host::KeyUp("Esc"); });
        Wait(StartFrames - IntroEscFrames);
    }
    const std::string& Dir() const { return dir_; }
    // What the disk can still take; the default is room without end.
    Session& DiskFree(uint64_t bytes) {
        diskFree_ = bytes;
        return *this;
    }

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
    // Held for the given frames (with the keyboard's repeat), for screens that read
    // the keyboard port rather than the BIOS buffer.
    Session& Hold(const std::string& name, uint64_t frames) {
        actions_.push_back({frame_, [name] { host::KeyDown(name); }});
        actions_.push_back({frame_ + frames, [name] { host::KeyUp(name); }});
        frame_ += frames + 1;
        return *this;
    }
    Session& Type(const std::string& text) {
        for (char c : text) Key(c == ' ' ? std::string("Space") : std::string(1, c));
        return *this;
    }
    // Text memory as it stands at the current frame.
    std::shared_ptr<Screen> Snap() {
        auto screen = std::make_shared<Screen>();
        actions_.push_back({frame_, [screen] {
                                screen->bytes.assign(host::TextMemory(), host::TextMemory() + 4000);
                            }});
        return screen;
    }
    Session& Then(std::function<void()> fn) {
        actions_.push_back({frame_, std::move(fn)});
        return *this;
    }

    // Runs the program to its end; the exit code, or -1 when it did not end.
    int Run(uint64_t maxFrames = 20000) {
        static const std::vector<uint8_t> data = ApplyData();
        host::MachineOptions options;
        options.dosDir = dir_;
        options.maxFrames = maxFrames;
        options.commandLine = "APPLY";
        options.diskFreeBytes = diskFree_;
        host::Reset(options, data.data(), uint32_t(data.size()));
        ClearProgramState();
        for (auto& a : actions_) host::At(a.frame, a.fn);
        try {
            con::Init();  // as the program does before it runs
            RunApplication();
        } catch (const host::ProgramExit& e) {
            return e.code;
        } catch (...) {
            return -1;
        }
        return -2;
    }

    // Text memory as the program left it.
    static Screen Final() { return Screen{std::vector<uint8_t>(host::TextMemory(), host::TextMemory() + 4000)}; }

    std::string File(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    struct Action {
        uint64_t frame;
        std::function<void()> fn;
    };
    std::string dir_;
    uint64_t frame_ = 0;
    uint64_t diskFree_ = UINT64_MAX;
    std::vector<Action> actions_;
};

}  // namespace session
