// Every DOS file call of a whole session failing in turn, with each error DOS
// gives for it, and a short write for every write: the program must end, with
// the code and the report its file handling promises, on a plain display with
// nothing hooked, and never claim a file it did not write whole.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "platform/host/machine.h"
#include "tests/common/session.h"

namespace faults {

// The errors a failing create, write or close can give: path not found, too many
// open files, access denied, write-protected, drive not ready, write fault,
// general failure.
const uint16_t ErrorCodes[] = {3, 4, 5, 19, 21, 29, 31};
const uint16_t DiskFull = 101;

struct Kind {
    const char* name;  // as --dos-fault writes it
    host::DosCall call;
};
const Kind Kinds[] = {
    {"create", host::DosCall::Create},
    {"write", host::DosCall::Write},
    {"close", host::DosCall::Close},
    {"ioctl", host::DosCall::DeviceInfo},
};

// What the program must show and give back for one planned fault.
enum class Outcome { Success, CouldNotWrite, IoError };

struct Case {
    host::DosFault fault;
    Outcome outcome;
    uint16_t code;  // the exit code, and the number in an I/O error report
    std::string Kind() const { return fault.shortWrite ? "short" : Kinds[int(fault.call)].name; }
    std::string Name() const {
        return Kind() + ":" + std::to_string(fault.nth) + ":" + std::to_string(fault.shortWrite ? fault.bytes : fault.code);
    }
};

// The clean run of a session: how many calls of each kind it made and how big
// each write was.
struct CleanRun {
    uint32_t calls[host::DosCallKinds] = {};
    std::vector<uint16_t> writeSizes;
    std::string file;
};

// Every fault for every call of the clean run. A failed create is answered by the
// program's own message and its code; a failed device check leaves the file a
// file; a failed write or close, and a short write, end with the I/O error report.
inline std::vector<Case> AllCases(const CleanRun& clean) {
    std::vector<Case> cases;
    for (const Kind& k : Kinds) {
        for (uint32_t n = 1; n <= clean.calls[int(k.call)]; n++) {
            for (uint16_t code : ErrorCodes) {
                Outcome o = k.call == host::DosCall::Create ? Outcome::CouldNotWrite
                            : k.call == host::DosCall::DeviceInfo ? Outcome::Success
                                                                  : Outcome::IoError;
                cases.push_back({host::DosFault{k.call, n, code}, o, uint16_t(o == Outcome::Success ? 0 : code)});
            }
        }
    }
    // Nothing taken, and all but the last byte (the same for a write of one byte).
    for (uint32_t n = 1; n <= clean.writeSizes.size(); n++) {
        uint16_t size = clean.writeSizes[n - 1];
        std::vector<uint16_t> taken;
        if (size > 0) taken.push_back(0);
        if (size > 1) taken.push_back(uint16_t(size - 1));
        for (uint16_t bytes : taken) cases.push_back({host::DosFault{host::DosCall::Write, n, 0, true, bytes}, Outcome::IoError, DiskFull});
    }
    return cases;
}

// The BIOS's mode-03h palette, as the PC starts.
inline std::vector<uint8_t> DefaultPalette() {
    host::MachineOptions options;
    uint8_t none = 0;
    host::Reset(options, &none, 1);
    const auto& dac = host::Vga().dac;
    return std::vector<uint8_t>(&dac[0][0], &dac[0][0] + sizeof dac);
}

inline void WriteFileForTest(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// One program's sweep: its session, the file it writes and how its screens say
// what became of the file.
struct Target {
    session::Program program;
    std::string script;  // the key script of the whole session
    std::string file;    // the file the session writes
    std::string couldNotWrite;  // the message for a file that could not be created
    std::string success;        // a text only the screen after a written file holds
};

class Run : public session::SessionBase<Run> {
public:
    using SessionBase::SessionBase;
    int Go(const std::vector<host::DosFault>& faults) {
        Script(script);
        Faults(faults);
        return SessionBase::Run();
    }
    std::string script;
};

inline bool ScreenHolds(const std::string& text) {
    session::Screen s = session::Screen::Now();
    for (int row = 1; row <= 25; row++) {
        if (s.Row(row).find(text) != std::string::npos) return true;
    }
    return false;
}

// The report's whole line, with the name of each error the sweep gives.
inline std::string ReportOf(uint16_t code) {
    static const std::pair<uint16_t, const char*> names[] = {
        {3, "path not found"}, {4, "too many open files"}, {5, "access denied"},  {19, "disk is write-protected"},
        {21, "drive not ready"}, {29, "write fault"},      {31, "general failure"}, {101, "disk full"},
    };
    std::string name = "?";
    for (const auto& n : names) {
        if (n.first == code) name = n.second;
    }
    return "I/O error " + std::to_string(code) + ": " + name;
}

// One slice of the sweep, so that the slices run side by side: the faults of one
// kind, and of one error code (0: every code).
struct Slice {
    const char* kind;
    uint16_t code;
};
inline std::vector<Slice> Slices() {
    std::vector<Slice> slices = {{"create", 0}, {"close", 0}, {"ioctl", 0}, {"short", 0}};
    for (uint16_t code : ErrorCodes) slices.push_back({"write", code});  // the most calls by far
    return slices;
}
inline void PrintTo(const Slice& s, std::ostream* os) { *os << s.kind << " " << s.code; }
inline std::string SliceName(const testing::TestParamInfo<Slice>& info) {
    return std::string(info.param.kind) + (info.param.code ? "_" + std::to_string(info.param.code) : "");
}

// Plays the slice's cases and checks each outcome; returns how many runs it made.
inline size_t Sweep(const Target& t, const Slice& slice) {
    const std::string OldFile = "an older file\r\n";
    std::vector<uint8_t> palette = DefaultPalette();

    // Each slice in a folder of its own: the slices run side by side.
    std::string folder = std::string(slice.kind) + std::to_string(slice.code);
    Run clean(t.program, folder + "-clean");
    clean.script = t.script;
    EXPECT_EQ(clean.Go({}), 0);
    CleanRun c;
    for (const Kind& k : Kinds) c.calls[int(k.call)] = host::DosCalls(k.call);
    c.writeSizes = host::DosWriteSizes();
    c.file = clean.File(t.file);
    EXPECT_NE(c.file, "<missing>");
    EXPECT_GT(c.calls[int(host::DosCall::Write)], 0u);

    std::vector<Case> cases;
    for (const Case& k : AllCases(c)) {
        if (k.Kind() == slice.kind && (slice.code == 0 || k.fault.code == slice.code)) cases.push_back(k);
    }
    EXPECT_FALSE(cases.empty());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name());
        Run r(t.program, folder);
        r.script = t.script;
        WriteFileForTest(r.Dir() + "/" + t.file, OldFile);
        int code = r.Go({k.fault});
        EXPECT_EQ(code, k.code);
        // Whatever happened to the file, the PC is left as a DOS prompt wants it.
        const host::VgaState& vga = host::Vga();
        EXPECT_EQ(vga.mode, 3);
        EXPECT_EQ(host::StartAddress(), 0);
        EXPECT_GE(host::SplitLine(), 399) << "a panel shows";  // 399 is past the last scan line
        EXPECT_EQ(vga.cursorShape & 0x2000, 0) << "cursor hidden";
        EXPECT_TRUE(std::equal(palette.begin(), palette.end(), &vga.dac[0][0])) << "palette not the default";
        EXPECT_FALSE(host::TimerHookLeftAtExit()) << "timer hook left in";
        EXPECT_FALSE(host::BreakHookLeftAtExit()) << "break hook left in";
        std::string file = r.File(t.file);
        switch (k.outcome) {
            case Outcome::Success:
                EXPECT_EQ(file, c.file);
                EXPECT_TRUE(ScreenHolds(t.success));
                break;
            case Outcome::CouldNotWrite:
                EXPECT_TRUE(ScreenHolds(t.couldNotWrite));
                EXPECT_FALSE(ScreenHolds(t.success));
                // A create that fails leaves the disk as it was.
                if (k.fault.nth == 1) {
                    EXPECT_EQ(file, OldFile);
                }
                break;
            case Outcome::IoError:
                EXPECT_TRUE(ScreenHolds(ReportOf(k.code)));
                EXPECT_FALSE(ScreenHolds(t.success));
                // A close that fails may not have put the last of it on the disk,
                // so only a failed write must leave the file short.
                if (k.fault.call == host::DosCall::Write) {
                    EXPECT_NE(file, c.file) << "whole, yet reported failed";
                }
                break;
        }
    }
    return cases.size() + 1;
}

}  // namespace faults
