// Both host programs on the PCs that the start-up check refuses, and on a good
// one: the message at the cursor in light grey, exit code 0. The screen is the
// text memory the card shows (B000h on the monochrome one).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "display/toolkit.h"

namespace {

struct ProgramRun {
    int exitCode;
    std::vector<uint8_t> screen;  // text memory 0..3999
};

ProgramRun RunProgram(const std::string& program, const std::string& machine) {
    std::string dir = std::string(BUILD_DIR) + "/test-out/startup-" + program + "-" + machine;
    std::string screen = dir + "/screen.bin";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && '" + BUILD_DIR + "/" + program +
                      "' --headless --keys /dev/null --max-frames 20000 --dir '" + dir + "' --screen '" + screen + "'";
    if (!machine.empty()) cmd += " --machine " + machine;
    int status = std::system(cmd.c_str());
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::ifstream in(screen, std::ios::binary);
    run.screen.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// The text of a screen row (1-based), trailing blanks dropped, with its attributes.
std::string RowText(const std::vector<uint8_t>& s, int row) {
    std::string t;
    for (int c = 0; c < 80; c++) t += char(s[((row - 1) * 80 + c) * 2]);
    while (!t.empty() && (t.back() == ' ' || t.back() == 0)) t.pop_back();
    return t;
}

int FindRow(const std::vector<uint8_t>& s, const std::string& text) {
    for (int row = 1; row <= 25; row++)
        if (RowText(s, row) == text) return row;
    return 0;
}

// Each refused PC and the number of the start-up check's message it gets.
struct Refusal {
    const char* machine;
    int message;
};
const Refusal Refusals[] = {
    {"286", 1}, {"desqview", 2}, {"windows", 3}, {"novga", 4},
    {"mono", 4},  // shown at B000h
};

class Refused : public ::testing::TestWithParam<std::tuple<const char*, Refusal>> {};

TEST_P(Refused, ShowsItsMessageInLightGreyAndEndsWithZero) {
    auto [program, refusal] = GetParam();
    ProgramRun run = RunProgram(program, refusal.machine);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.screen.size(), 4000u);
    const std::string message = StartupMessages[refusal.message];
    int row = FindRow(run.screen, message);
    ASSERT_NE(row, 0) << "message not on screen: " << message;
    for (size_t c = 0; c < message.size(); c++)
        EXPECT_EQ(run.screen[((row - 1) * 80 + c) * 2 + 1] & 0x8F, 0x07) << "column " << c + 1;
    // Nothing of the program ran: the DOS screen above the message is still there.
    EXPECT_NE(FindRow(run.screen, std::string("C:\\>") + (std::string(program) == "apply" ? "APPLY" : "REQUESTR")), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Refused,
                         ::testing::Combine(::testing::Values("apply", "requester"), ::testing::ValuesIn(Refusals)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).machine;
                         });

}  // namespace
