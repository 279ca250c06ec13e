// YOURNAME.REQ byte for byte after whole sessions, the closing screens and where
// the DOS prompt comes, and the close-down when the file cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "assets/layout.h"
#include "display/toolkit.h"
#include "group_facts.h"
#include "result_texts.h"  // generated from the group folder: the file's lines around the answers
#include "tests/requester/session.h"
#include "tests/common/expected.h"

namespace {

using session::Lines;

using session::CloseFrames;
using session::Session;
using session::SlideFrames;

std::string Fixture(const std::string& name) { return expected::Read("requester/" + name); }

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<uint8_t> Text(uint32_t from, uint32_t n) { return {host::TextMemory() + from, host::TextMemory() + from + n}; }

std::vector<uint8_t> Data(uint32_t offset, uint32_t n) {
    auto data = session::RequesterData();
    return {data.begin() + offset, data.begin() + offset + n};
}

// Every cell from the given row on is blank (20h on 07h), up to the eight pages.
bool BlankFrom(int row) {
    for (int i = (row - 1) * 80; i < 16000; i++)
        if (host::TextMemory()[i * 2] != 0x20 || host::TextMemory()[i * 2 + 1] != 0x07) return false;
    return true;
}

// The display as DOS gets it back: the top of text memory, no split, the BIOS
// palette, a visible cursor.
void ExpectNormalDisplay() {
    EXPECT_EQ(host::StartAddress(), 0);
    EXPECT_GE(host::SplitLine(), 399);
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) ASSERT_EQ(host::Vga().dac[i][c], SavedPalette[i * 3 + c]) << "DAC " << i;
    EXPECT_EQ(host::Vga().cursorShape & 0x2000, 0) << "cursor hidden";
    EXPECT_FALSE(host::TimerHookLeftAtExit()) << "the song's timer hook outlived the program";
}

struct Request {
    const char* name;
    const char* fixture;
    size_t answerLines;  // between the group's lines before and after (assets/texts/RequestFile.txt)
    std::function<void(Session&)> keys;
};

// Keys typed while the close-down fades must not reach DOS.
void EveryFieldEmpty(Session& s) {
    s.Key("Up").Key("Enter").Wait(SlideFrames).Key("y").Wait(SlideFrames + 20).Type("dir").Key("Enter");
    s.Wait(CloseFrames);
}

const Request Requests[] = {
    // Line 19 "request from: ", line 24 " wants: ", eight "nope", no line 33.
    {"AllEmpty", "empty.REQ", 29, EveryFieldEmpty},
    {"FullWithSomethingElse", "full.REQ", 30, [](Session& s) { s.Script("full.keys"); }},
    // Text typed into field 13, then the switch turned off again: no line for it.
    {"SwitchOffAfterTextWasTyped", "switch-off.REQ", 29,
     [](Session& s) {
         s.Type("sysop").Key("Enter", 10).Key("m").Key("Enter").Key("x").Key("Enter").Type("fonts");
         s.Key("Up").Key("Space").Key("Down").Key("Enter", 12).Wait(SlideFrames).Key("y").Wait(CloseFrames);
     }},
    {"SwitchOnWithoutText", "switch-on-empty.REQ", 30,
     [](Session& s) { s.Key("Enter", 11).Key("y").Key("Enter", 14).Wait(SlideFrames).Key("Y").Wait(CloseFrames); }},
};

class RequestFileTest : public ::testing::TestWithParam<Request> {};

TEST_P(RequestFileTest, IsWrittenByteForByteAndTheSentScreenShows) {
    const Request& r = GetParam();
    Session s(std::string("file-") + r.name);
    r.keys(s);
    EXPECT_EQ(s.Run(), 0);
    std::string file = s.File("YOURNAME.REQ");
    expected::ExpectFile(std::string("requester/") + r.fixture, file);
    EXPECT_EQ(Lines(file).size(), RequestHeadLinesCount + r.answerLines + RequestTailLinesCount);
    EXPECT_EQ(Text(0, 2080), Data(layout::requester::SentScreen, 2080));
    EXPECT_TRUE(BlankFrom(14));
    EXPECT_EQ(host::Vga().cursorRow + 1, 14);  // the DOS prompt comes under the screen
    EXPECT_EQ(host::Vga().cursorColumn + 1, 1);
    ExpectNormalDisplay();
    EXPECT_EQ(host::BiosKeysWaiting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(OurRequests, RequestFileTest, ::testing::ValuesIn(Requests),
                         [](const auto& info) { return std::string(info.param.name); });

// Our template's lines as the group's facts fill them: the mini-logo's lines
// without a field keep their lengths, the version line names the group, and
// each board is a line of 36.
TEST(OurRequestFile, LinesHaveTheirLengths) {
    std::vector<std::string> lines = Lines(Fixture("empty.REQ"));
    ASSERT_EQ(lines.size(), RequestHeadLinesCount + 29u + RequestTailLinesCount);
    const struct { int line; size_t length; } logo[] = {{2, 21}, {3, 46}, {7, 23}, {8, 25}};
    for (const auto& l : logo) EXPECT_EQ(lines[l.line - 1].size(), l.length) << "line " << l.line;
    std::string name = GROUP_NAME;
    for (char& c : name) c = char(std::tolower(uint8_t(c)));
    ASSERT_GE(lines[3].size(), 52u);
    EXPECT_EQ(lines[3].substr(52), name + " requester v1.00");
    for (int i = 13; i < 13 + GROUP_BOARD_COUNT; i++) EXPECT_EQ(lines[i].size(), 36u) << "line " << i + 1;
}

TEST(RequestFile, AnExistingFileIsReplaced) {
    Session s("file-replaced");
    WriteFile(s.Dir() + "/YOURNAME.REQ", std::string(5000, 'x'));
    EveryFieldEmpty(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.File("YOURNAME.REQ"), Fixture("empty.REQ"));
}

TEST(RequestFile, AnAbortLeavesAnExistingFileAndShowsTheNotSavedScreen) {
    Session s("file-abort");
    WriteFile(s.Dir() + "/YOURNAME.REQ", "an older request\r\n");
    s.Script("abort.keys");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.File("YOURNAME.REQ"), "an older request\r\n");
    EXPECT_EQ(Text(0, 1120), Data(layout::requester::NotSavedScreen, 1120));
    EXPECT_TRUE(BlankFrom(8));
    EXPECT_EQ(host::Vga().cursorRow + 1, 8);
    EXPECT_EQ(host::Vga().cursorColumn + 1, 1);
    ExpectNormalDisplay();
}

TEST(RequestFile, AnAbortWritesNoFile) {
    Session s("file-abort-none");
    s.Script("abort.keys");
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.File("YOURNAME.REQ"), "<missing>");
}

// A read-only file in the way: the request the user just confirmed is lost, and
// the user must be told so.
TEST(RequestFile, ThatCannotBeCreatedIsReportedAndEndsWithTheDosError) {
    Session s("file-read-only");
    std::string path = s.Dir() + "/YOURNAME.REQ";
    WriteFile(path, "an older request\r\n");
    chmod(path.c_str(), 0444);
    EveryFieldEmpty(s);
    int code = s.Run();
    chmod(path.c_str(), 0644);
    EXPECT_EQ(code, 5);  // access denied
    EXPECT_EQ(s.File("YOURNAME.REQ"), "an older request\r\n");
    std::string row1(reinterpret_cast<const char*>(host::TextMemory()), 160);
    std::string message = "Could not write YOURNAME.REQ!";
    for (size_t i = 0; i < 80; i++) {
        EXPECT_EQ(uint8_t(row1[i * 2]), i < message.size() ? uint8_t(message[i]) : 0x20) << "column " << i + 1;
        EXPECT_EQ(uint8_t(row1[i * 2 + 1]) & 0x0F, 7) << "column " << i + 1;
    }
    EXPECT_TRUE(BlankFrom(2));
    EXPECT_EQ(host::Vga().cursorRow + 1, 2);
    EXPECT_EQ(host::Vga().cursorColumn + 1, 1);
    ExpectNormalDisplay();
}

// The disk fills up while the request is written: the I/O error report on the
// normal display, the song stopped, what reached the disk kept.
TEST(RequestFile, AWriteThatFailsEndsWithTheReportOnTheNormalDisplay) {
    Session s("file-disk-full");
    s.DiskFree(500);
    EveryFieldEmpty(s);
    EXPECT_EQ(s.Run(), 101);
    EXPECT_EQ(s.File("YOURNAME.REQ"), Fixture("empty.REQ").substr(0, 500));
    std::string report = "I/O error 101";
    std::string row;
    for (int i = 0; i < 80; i++) row += char(host::TextMemory()[i * 2]);
    EXPECT_EQ(row.substr(0, report.size()), report);
    EXPECT_EQ(host::Vga().mode, 3);
    ExpectNormalDisplay();
}

}  // namespace
