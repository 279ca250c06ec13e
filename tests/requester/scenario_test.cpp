// The host program itself on the key scripts that the DOS runs replay too: exit
// code, the file and the screen it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "assets/layout.h"
#include "tests/requester/session.h"
#include "tests/common/expected.h"

namespace {

struct Outcome {
    int exitCode;
    std::string file;    // YOURNAME.REQ
    std::string screen;  // text memory 0..3999
};

Outcome RunScript(const std::string& script) {
    std::string dir = std::string(BUILD_DIR) + "/test-out/requester-run-" + script;
    std::string screen = dir + "/screen.bin";
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "' && '" + BUILD_DIR +
                      "/requester' --headless --keys '" + SOURCE_DIR + "/tests/requester/scripts/" + script +
                      ".keys' --max-frames 20000 --dir '" + dir + "' --screen '" + screen + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, session::ReadFile(dir + "/YOURNAME.REQ"),
               session::ReadFile(screen)};
}

std::string Data(uint32_t offset, uint32_t n) {
    auto data = session::RequesterData();
    return std::string(data.begin() + offset, data.begin() + offset + n);
}

TEST(OurScripts, FullRequestWritesTheFileAndShowsTheSentScreen) {
    Outcome run = RunScript("full");
    EXPECT_EQ(run.exitCode, 0);
    expected::ExpectFile("requester/full.REQ", run.file);
    ASSERT_EQ(run.screen.size(), 4000u);
    EXPECT_EQ(run.screen.substr(0, 2080), Data(layout::requester::SentScreen, 2080));
}

}  // namespace
