// The options every frontend shares, and the choice of frontend.
#include <stdio.h>
#include <string.h>
#include "frontends/common/frontend.h"

namespace frontend {

namespace {
const int ExitTimeout = 124;  // still running after --max-frames, as timeout(1) says
const int ExitUsage = 2;

void Usage(const char* argv0, const Frontend* frontends) {
    std::string choices;
    for (const Frontend* f = frontends; f->option; f++) choices += std::string(" [") + f->usage + "]";
    fprintf(stderr,
            "usage: %s%s [--fullscreen] [--max-frames N] [--dir DIR] [--screen FILE]\n"
            "       [--wav FILE] [--machine 286|desqview|windows|novga|mono] [--disk-free BYTES]\n"
            "       [--dos-fault create|write|close|ioctl:N:CODE | short:N:BYTES]\n"
            "       [--start-screen FILE] [--key-line 0..448]\n",
            argv0, choices.c_str());
}

bool ParseNumber(const char* s, uint64_t& n) {
    if (!*s || strspn(s, "0123456789") != strlen(s) || strlen(s) > 18) return false;
    n = strtoull(s, nullptr, 10);
    return true;
}

}  // namespace

// With stdio, not iostreams: these would triple the size of the browser pages.
bool ReadFile(const std::string& path, std::string& text) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    text.clear();
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

namespace {
bool ParseArgs(int argc, char** argv, const Frontend* frontends, Settings& s, const Frontend*& chosen) {
    chosen = nullptr;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const Frontend* f = frontends;
        while (f->option && a != f->option) f++;
        if (f->option) {
            chosen = f;
            if (f->takesValue) {
                const char* v = value();
                if (!v) return false;
                s.frontendValue = v;
            }
            continue;
        }
        if (a == "--fullscreen") {
            s.fullscreen = true;
            continue;
        }
        if (a == "--telnet" || a == "--overwrite") {
            (a == "--telnet" ? s.telnet : s.overwrite) = true;
            continue;
        }
        const char* v = value();
        if (!v) return false;
        if (a == "--keys") s.keys = v;
        else if (a == "--screen") s.screen = v;
        else if (a == "--wav") s.wav = v;
        else if (a == "--dir") s.machine.dosDir = v;
        else if (a == "--machine") {
            if (!host::ParseProfile(v, s.machine.profile)) return false;
        } else if (a == "--max-frames") {
            if (!ParseNumber(v, s.machine.maxFrames)) return false;
            s.maxFramesGiven = true;
        } else if (a == "--disk-free") {
            if (!ParseNumber(v, s.machine.diskFreeBytes)) return false;
        } else if (a == "--dos-fault") {
            host::DosFault fault;
            if (!host::ParseDosFault(v, fault)) return false;
            s.machine.dosFaults.push_back(fault);
        } else if (a == "--key-line") {
            uint64_t line;
            if (!ParseNumber(v, line) || line >= host::FrameLines) return false;
            s.keyLine = uint16_t(line);
        } else if (a == "--start-screen") {
            std::string bytes;
            if (!ReadFile(v, bytes) || bytes.size() != 4000) {
                fprintf(stderr, "%s: %s is not a text screen of 4000 bytes\n", argv[0], v);
                return false;
            }
            s.machine.startScreen.assign(bytes.begin(), bytes.end());
        } else {
            return false;
        }
    }
    if (!chosen) {
        chosen = frontends;
        while (chosen->option) chosen++;
    }
    return true;
}

}  // namespace

int RunProgram(void (*program)()) {
    try {
        program();
        return 0;  // returning from the program is a plain end
    } catch (const host::ProgramExit& e) {
        return e.code;
    } catch (const host::FramesExhausted&) {
        return ExitTimeout;
    }
}

int Main(int argc, char** argv, const Program& program, const Frontend* frontends) {
    Settings s;
    const Frontend* chosen;
    if (!ParseArgs(argc, argv, frontends, s, chosen)) {
        Usage(argv[0], frontends);
        return ExitUsage;
    }
    s.command = argv[0];
    s.machine.commandLine = program.name;
    if (!s.keys.empty()) {
        std::string text, error;
        if (!ReadFile(s.keys, text)) {
            fprintf(stderr, "%s: cannot read %s\n", argv[0], s.keys.c_str());
            return ExitUsage;
        }
        if (!ParseKeyScript(text, s.actions, error)) {
            fprintf(stderr, "%s: %s: %s\n", argv[0], s.keys.c_str(), error.c_str());
            return ExitUsage;
        }
    }
    return chosen->run(s, program);
}

}  // namespace frontend
