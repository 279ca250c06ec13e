// The headless runner: whole runs of small programs from key scripts, their exit
// codes, screens, sounds and the options that change the PC under them.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include <unistd.h>
#include "frontends/frontends.h"
#include "tests/common/fresh_pc.h"

namespace {

// The program of the headless runs: echoes keys to the screen until Esc.
void EchoProgram() {
    for (int at = 0;; at++) {
        uint16_t key = Call(0x16, 0x0000).ax;
        if ((key & 0xFF) == 27) pc::Exit(uint8_t(at));
        pc::PokeB(pc::Far(0xB800, uint16_t(at * 2)), uint8_t(key));
    }
}

void SpinProgram() {
    for (;;) WaitRetrace();
}

struct HeadlessRun {
    std::string dir;
    HeadlessRun() {
        char tmpl[] = "/tmp/key_script_test_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~HeadlessRun() { std::system(("rm -rf '" + dir + "'").c_str()); }
    int operator()(const std::string& script, void (*program)(), std::vector<std::string> extra = {}) {
        std::ofstream(dir + "/s.keys") << script;
        std::vector<std::string> args = {"prog", "--headless", "--keys", dir + "/s.keys", "--screen", dir + "/screen.bin"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& s : args) argv.push_back(s.data());
        static const uint8_t block[16] = {};
        return frontend::Main(int(argv.size()), argv.data(), frontend::Program{"PROG", program, block, sizeof block},
                              frontend::Frontends);
    }
    std::string File(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(Headless, EndsWithTheProgramsExitCodeAndWritesTheScreen) {
    HeadlessRun run;
    EXPECT_EQ(run("type hi!\nscreen " + run.dir + "/mid.bin\nkey Esc\n", EchoProgram), 3);
    std::string screen = run.File("screen.bin");
    ASSERT_EQ(screen.size(), 4000u);
    EXPECT_EQ(screen.substr(0, 6), std::string("h\x07i\x07!\x07", 6));
    std::string mid = run.File("mid.bin");
    ASSERT_EQ(mid.size(), 4000u);
    EXPECT_EQ(mid.substr(0, 6), std::string("h\x07i\x07!\x07", 6));
}

TEST(Headless, StillRunningAfterTheFrameLimitIs124) {
    HeadlessRun run;
    EXPECT_EQ(run("wait 10\nshot " + run.dir + "/f.png\n", SpinProgram, {"--max-frames", "50"}), 124);
    EXPECT_EQ(host::RetraceCount(), 50u);
    EXPECT_EQ(run.File("f.png").substr(1, 3), "PNG");
    EXPECT_EQ(run.File("screen.bin").size(), 4000u);
}

// Writes one file whole, starts another and is stopped by SIGTERM half way
// through it, as a user's kill would stop it.
void SignalledProgram() {
    uint16_t h, n;
    pc::DosCreate("WHOLE.TXT", h);
    pc::DosWrite(h, "done", 4, n);
    pc::DosClose(h);
    pc::DosCreate("HALF.TXT", h);
    pc::DosWrite(h, "half", 4, n);
    raise(SIGTERM);
    for (;;) WaitRetrace();
}

TEST(Headless, ASignalEndsTheRunAtTheNextFrameAndRemovesTheFileLeftOpen) {
    HeadlessRun run;
    EXPECT_EQ(run("wait 1000\n", SignalledProgram, {"--dir", run.dir, "--max-frames", "0"}), 128 + SIGTERM);
    EXPECT_LE(host::RetraceCount(), 1u);
    EXPECT_EQ(run.File("WHOLE.TXT"), "done");
    EXPECT_NE(access((run.dir + "/HALF.TXT").c_str(), F_OK), 0) << "the half-written file stayed";
    EXPECT_EQ(run.File("screen.bin").size(), 4000u);  // what was asked for is written all the same
}

// A key repeated ten million times starts at once and ends with the frame limit;
// scheduled up front it took gigabytes and never started.
TEST(Headless, TheFrameLimitEndsAScriptOfAnyLength) {
    HeadlessRun run;
    EXPECT_EQ(run("key x 10000000\n", EchoProgram, {"--max-frames", "300"}), 124);
    EXPECT_EQ(host::RetraceCount(), 300u);
    std::string screen = run.File("screen.bin");
    ASSERT_EQ(screen.size(), 4000u);
    // One x a frame from frame 0 on, up to the limit.
    size_t xs = 0;
    while (xs < 2000 && screen[2 * xs] == 'x') xs++;
    EXPECT_EQ(xs, 300u);
}

TEST(Headless, StartsOnTheDosPromptWithTheCommand) {
    HeadlessRun run;
    run("key Esc\n", EchoProgram);
    std::string screen = run.File("screen.bin");
    std::string text;
    for (size_t i = 0; i < screen.size(); i += 2) text += screen[i];
    EXPECT_NE(text.find("C:\\>PROG "), std::string::npos);
    EXPECT_EQ(host::Vga().cursorColumn, 0);
    EXPECT_EQ(host::Vga().cursorRow, 14);
}

TEST(Headless, TheMachineOptionChangesThePc) {
    HeadlessRun run;
    EXPECT_EQ(run("", [] { pc::Exit(uint8_t(pc::Processor())); }, {"--machine", "286"}), pc::Cpu286);
    EXPECT_EQ(run("", [] { pc::Exit(uint8_t(pc::Processor())); }), pc::Cpu386);
    EXPECT_EQ(run("", [] {}, {"--machine", "cga"}), 2);  // a usage error
}

// Creates a file and writes "ab" to it twice, then ends with the first error it
// met (or 100 + the bytes of a short write).
void TwoWritesProgram() {
    uint16_t handle, written;
    if (uint16_t e = pc::DosCreate("F.TXT", handle)) pc::Exit(uint8_t(e));
    for (int i = 0; i < 2; i++) {
        if (uint16_t e = pc::DosWrite(handle, "ab", 2, written)) pc::Exit(uint8_t(e));
        if (written < 2) pc::Exit(uint8_t(100 + written));
    }
    pc::Exit(uint8_t(pc::DosClose(handle)));
}

TEST(Headless, TheDosFaultOptionFailsTheChosenCall) {
    struct Case {
        const char* fault;
        int code;          // the program's exit code, 2 for a usage error
        const char* file;  // what reached the disk
    } cases[] = {
        {nullptr, 0, "abab"},
        {"create:1:19", 19, "<none>"},
        {"write:2:29", 29, "ab"},
        {"short:1:1", 101, "a"},
        {"short:2:0", 100, "ab"},
        {"short:2:5", 0, "abab"},  // more than was asked: not short
        {"close:1:31", 31, "abab"},
        {"create:2:5", 0, "abab"},  // there is no second create
        {"write:0:5", 2, "<none>"}, {"write:1:0", 2, "<none>"}, {"erase:1:5", 2, "<none>"},
        {"write:1", 2, "<none>"},   {"short:1:x", 2, "<none>"}, {"write:1:70000", 2, "<none>"},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        std::vector<std::string> extra = {"--dir", run.dir};
        if (c.fault) extra.insert(extra.end(), {"--dos-fault", c.fault});
        EXPECT_EQ(run("", TwoWritesProgram, extra), c.code) << (c.fault ? c.fault : "none");
        std::string file = run.File("F.TXT");
        EXPECT_EQ(file.empty() && std::string(c.file) == "<none>" ? "<none>" : file, c.file) << (c.fault ? c.fault : "none");
    }
}

TEST(Headless, WritesTheSoundAsWav) {
    HeadlessRun run;
    EXPECT_EQ(run("", [] {
        for (int i = 0; i < 70; i++) WaitRetrace();
    }, {"--wav", run.dir + "/s.wav"}), 0);
    std::string wav = run.File("s.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_NEAR(double(wav.size() - 44) / 2, 44100.0 * double(host::Now()) / host::PitHz, 2.0);
}

// A program that ends before any sound was rendered still leaves a valid WAV.
TEST(Headless, ARunWithNoSoundWritesAnEmptyWav) {
    HeadlessRun run;
    EXPECT_EQ(run("", [] { pc::Exit(7); }, {"--wav", run.dir + "/s.wav"}), 7);
    std::string wav = run.File("s.wav");
    ASSERT_EQ(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(4, 4), std::string("\x24\0\0\0", 4));  // 36 + no data
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 8), std::string("data\0\0\0\0", 8));
}

}  // namespace
