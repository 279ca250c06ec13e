// The options every frontend shares, and the choice of frontend.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "frontends/common/frontend.h"
#include "frontends/common/outputs.h"
#include "frontends/common/signals.h"
#include "frontends/common/user_folder.h"

namespace frontend {

namespace {
const int ExitTimeout = 124;  // still running after --max-frames, as timeout(1) says
const char ReleaseVersion[] = SOLVERNAXIS_VERSION;  // release/VERSION's, set by the build

void Usage(FILE* to, const char* argv0, const Frontend* frontends) {
    std::string choices;
    for (const Frontend* f = frontends; f->option; f++) choices += std::string(" [") + f->usage + "]";
    fprintf(to,
            "usage: %s%s\n"
            "       [--fullscreen] [--user-folder] [--max-frames N] [--dir DIR] [--screen FILE]\n"
            "       [--wav FILE]"
            " [--machine 286|desqview|windows|novga|mono] [--disk-free BYTES]\n"
            "       [--dos-fault create|write|close|ioctl:N:CODE | short:N:BYTES]\n"
            "       [--start-screen FILE] [--key-line 0..448]\n"
            "       %s --help | --version\n",
            argv0, choices.c_str(), argv0);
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
enum class Parsed { Run, Help, Version, Wrong };

// The options in order; a wrong one sets `error` to what was wrong with it.
Parsed ParseArgs(int argc, char** argv, const Frontend* frontends, Settings& s, const Frontend*& chosen,
                 std::string& error) {
    chosen = nullptr;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") return Parsed::Help;
        if (a == "--version" || a == "-V") return Parsed::Version;
        const char* v = nullptr;
        auto value = [&]() {
            if (i + 1 < argc) v = argv[++i];
            else error = a + " needs a value";
            return v != nullptr;
        };
        auto wrong = [&](const char* what) {
            error = a + " " + v + ": " + what;
            return Parsed::Wrong;
        };
        const Frontend* f = frontends;
        while (f->option && a != f->option) f++;
        if (f->option) {
            chosen = f;
            if (f->takesValue) {
                if (!value()) return Parsed::Wrong;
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
        if (a == "--user-folder") continue;  // taken before the rest (Main)
        static const char* const WithValue[] = {"--keys",   "--screen",    "--wav",       "--dir",
                                                "--machine", "--max-frames", "--disk-free", "--dos-fault",
                                                "--key-line", "--start-screen"};
        bool known = false;
        for (const char* o : WithValue) known = known || a == o;
        if (!known) {
            error = "unknown option " + a;
            return Parsed::Wrong;
        }
        if (!value()) return Parsed::Wrong;
        if (a == "--keys") s.keys = v;
        else if (a == "--screen") s.screen = v;
        else if (a == "--wav") s.wav = v;
        else if (a == "--dir") {
            s.machine.dosDir = v;
            s.dirGiven = true;
        } else if (a == "--machine") {
            if (!host::ParseProfile(v, s.machine.profile)) return wrong("no such machine");
        } else if (a == "--max-frames") {
            if (!ParseNumber(v, s.machine.maxFrames)) return wrong("not a number of frames");
            s.maxFramesGiven = true;
        } else if (a == "--disk-free") {
            if (!ParseNumber(v, s.machine.diskFreeBytes)) return wrong("not a number of bytes");
        } else if (a == "--dos-fault") {
            host::DosFault fault;
            if (!host::ParseDosFault(v, fault)) return wrong("not a DOS fault");
            s.machine.dosFaults.push_back(fault);
        } else if (a == "--key-line") {
            uint64_t line;
            if (!ParseNumber(v, line) || line >= host::FrameLines) return wrong("not a scan line 0..448");
            s.keyLine = uint16_t(line);
        } else if (a == "--start-screen") {
            std::string bytes;
            if (!ReadFile(v, bytes) || bytes.size() != 4000) return wrong("not a text screen of 4000 bytes");
            s.machine.startScreen.assign(bytes.begin(), bytes.end());
        }
    }
    if (!chosen) {
        chosen = frontends;
        while (chosen->option) chosen++;
    }
    if (chosen->needsKeys && s.keys.empty()) {
        error = std::string(chosen->option) + " needs --keys FILE";
        return Parsed::Wrong;
    }
    return Parsed::Run;
}

// The program's name as it was started (snx-apply when installed), for --version.
const char* BaseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

// Every frontend writes the program's files there: a folder that is missing or
// takes no file would lose them only at the end, after the whole session.
bool CheckDir(const char* command, const std::string& dir) {
    struct stat st;
    const char* why = nullptr;
    if (stat(dir.c_str(), &st) != 0) why = strerror(errno);
    else if (!S_ISDIR(st.st_mode)) why = "not a directory";
    else if (access(dir.c_str(), W_OK | X_OK) != 0) why = strerror(errno);
    if (!why) return true;
    fprintf(stderr, "%s: --dir %s: %s\n", command, dir.c_str(), why);
    return false;
}

int RunProgram(void (*program)()) {
    try {
        program();
        return 0;  // returning from the program is a plain end
    } catch (const host::ProgramExit& e) {
        return e.code;
    } catch (const host::FramesExhausted&) {
        return ExitTimeout;
    } catch (const EndedBySignal& e) {
        host::DiscardOpenFiles();
        return 128 + e.signal;
    }
}

int Main(int argc, char** argv, const Program& program, const Frontend* frontends) {
    Settings s;
    // First of all, so that every other path given is the folder's too.
    for (int i = 1; i < argc; i++) s.userFolder = s.userFolder || strcmp(argv[i], "--user-folder") == 0;
    if (s.userFolder) {
        std::string folder;
        if (!UserFolder(argv[0], folder) || !EnterUserFolder(argv[0], folder)) return ExitUsage;
    }
    const Frontend* chosen;
    std::string error;
    switch (ParseArgs(argc, argv, frontends, s, chosen, error)) {
        case Parsed::Help: Usage(stdout, argv[0], frontends); return 0;
        case Parsed::Version: printf("%s %s\n", BaseName(argv[0]), ReleaseVersion); return 0;
        case Parsed::Wrong:
            fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            Usage(stderr, argv[0], frontends);
            return ExitUsage;
        case Parsed::Run: break;
    }
    s.command = argv[0];
    s.machine.commandLine = program.name;
    if ((s.dirGiven || s.userFolder) && !CheckDir(argv[0], s.machine.dosDir)) return ExitUsage;
    if (!s.keys.empty()) {
        std::string text;
        if (!ReadFile(s.keys, text)) {
            fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], s.keys.c_str(), strerror(errno));
            return ExitUsage;
        }
        if (!ParseKeyScript(text, s.actions, error)) {
            fprintf(stderr, "%s: %s: %s\n", argv[0], s.keys.c_str(), error.c_str());
            return ExitUsage;
        }
    }
    ResetOutputs(argv[0]);
    int code = chosen->run(s, program);
    return AnyOutputFailed() ? ExitOutputFailed : code;
}

}  // namespace frontend
