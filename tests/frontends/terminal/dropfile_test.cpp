// DOOR32.SYS and DOOR.SYS as boards write them.
#include <gtest/gtest.h>
#include <fstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "frontends/terminal/dropfile.h"

namespace {
using terminal::Dropfile;

// Feeds dropfile texts to terminal::ReadDropfile and files to terminal::LoadDropfile. Loading
// decides only whether a path may be read and how much of it; parsing then recognises one of two
// layouts by content and fills a Dropfile, or fails with an error text. Both layouts are
// positional, so a blank line still counts as a field. The DOOR.SYS text is built by a helper
// here, the DOOR32.SYS ones are written out in the tests.
std::string DoorSys(const std::string& name, const std::string& seconds, const std::string& minutes,
                    const std::string& alias) {
    std::string lines[52];
    lines[0] = "COM1:";
    lines[1] = "33600";
    lines[2] = "8";
    lines[3] = "1";
    lines[9] = name;
    lines[17] = seconds;
    lines[18] = minutes;
    lines[35] = alias;
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

TEST(Dropfile, Door32SysGivesCommHandleBaudCallerAndTime) {
    Dropfile d;
    std::string error;
    ASSERT_TRUE(terminal::ReadDropfile(
        "2\r\n7\r\n38400\r\nMystic 1.12\r\n14\r\nJo Tester\r\nthe tester\r\n20\r\n45\r\n1\r\n3\r\n", d, error))
        << error;
    EXPECT_EQ(d.comm, Dropfile::Telnet);
    EXPECT_EQ(d.handle, 7);
    EXPECT_EQ(d.baud, 38400);
    EXPECT_EQ(d.caller, "the tester");
    // The ninth line is in minutes, the field in seconds: 45 becomes 2700.
    EXPECT_EQ(d.secondsLeft, 45 * 60);
    EXPECT_EQ(d.node, 3);

    // Bare LF must end a line as CR LF does, and the empty seventh line must not shift the 5
    // minutes after it.
    ASSERT_TRUE(terminal::ReadDropfile("0\n0\n0\nx\n1\nJo Tester\n\n10\n5\n1\n1\n", d, error)) << error;
    EXPECT_EQ(d.comm, Dropfile::Local);
    EXPECT_EQ(d.caller, "Jo Tester") << "no alias: the real name";
}

TEST(Dropfile, DoorSysGivesSecondsBeforeMinutes) {
    Dropfile d;
    std::string error;
    ASSERT_TRUE(terminal::ReadDropfile(DoorSys("JO TESTER", "95", "2", "tester"), d, error)) << error;
    EXPECT_EQ(d.comm, Dropfile::Serial);
    EXPECT_EQ(d.baud, 33600);
    EXPECT_EQ(d.caller, "tester");
    // The 2 minutes would make 120, so 95 shows that the seconds line was used.
    EXPECT_EQ(d.secondsLeft, 95);
    EXPECT_EQ(d.node, 1);
    ASSERT_TRUE(terminal::ReadDropfile(DoorSys("JO TESTER", "", "2", ""), d, error)) << error;
    // With the seconds line empty the minutes count: 2 * 60.
    EXPECT_EQ(d.secondsLeft, 120);
    EXPECT_EQ(d.caller, "JO TESTER");
}

TEST(Dropfile, ANameKeepsOnlyPrintableCharacters) {
    Dropfile d;
    std::string error;
    ASSERT_TRUE(terminal::ReadDropfile("1\n0\n2400\nx\n1\nx\n\x1b[2J../../etc\x07/passwd\n10\n5\n1\n1\n", d, error));
    EXPECT_EQ(d.caller, "[2J../../etc/passwd") << "control bytes go; the rest is only ever shown";
    // 80h-9Fh are letters in code page 437 but C1 controls to an 8-bit terminal
    // (9Bh is CSI): they go as the plain letter; A0h and up stay.
    ASSERT_TRUE(terminal::ReadDropfile("1\n0\n2400\nx\n1\nx\nJ\x81rgen \x9b" "2J\x80\x9f \xa4\xe1\n10\n5\n1\n1\n", d, error));
    // 81h turns into u, 9Bh into c, 80h into C and 9Fh into f. The literal is split after \x9b
    // because a hex escape would otherwise take in the 2 that follows.
    EXPECT_EQ(d.caller, "Jurgen c2JCf \xa4\xe1");
}

// What the door reads as a dropfile: a regular file, whole, up to 64 KiB; a
// device or a FIFO (which would never end, or never begin) is refused at once.
TEST(Dropfile, OnlyASmallRegularFileIsRead) {
    char tmpl[] = "/tmp/dropfile_test_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string door32 = "0\r\n0\r\n0\r\nx\r\n1\r\nJo\r\n\r\n10\r\n5\r\n1\r\n1\r\n";
    // Returns the path, so the table below creates its files while it is being built.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    };
    // Nothing opens the writing end, so an ordinary blocking open for reading would hang the test.
    const std::string fifo = dir + "/FIFO.SYS";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The limit is tested from both sides: BIG.SYS is padded to exactly 65536 bytes, HUGE.SYS
    // exceeds that by the length of door32. An empty file loads, though its text is refused when
    // parsed.
    struct Case {
        std::string path;
        bool read;
        size_t bytes;
    } cases[] = {
        {write("DOOR32.SYS", door32), true, door32.size()},
        {write("EMPTY.SYS", ""), true, 0},
        {write("BIG.SYS", door32 + std::string(64 * 1024 - door32.size(), ' ')), true, 64 * 1024},
        {write("HUGE.SYS", door32 + std::string(64 * 1024, ' ')), false, 0},
        {"/dev/zero", false, 0},
        {fifo, false, 0},
        {dir, false, 0},
        {dir + "/MISSING.SYS", false, 0},
    };
    for (const Case& c : cases) {
        std::string text, error;
        EXPECT_EQ(terminal::LoadDropfile(c.path, text, error), c.read) << c.path;
        if (c.read) EXPECT_EQ(text.size(), c.bytes) << c.path;
        else EXPECT_FALSE(error.empty()) << c.path;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Dropfile, WhatIsNeitherIsRefused) {
    const char* bad[] = {
        "",
        "hello\nworld\n",
        "3\n0\n0\nx\n1\nname\nalias\n10\n5\n1\n1\n",         // no comm type 3
        "2\n7\n38400\nx\n1\nname\nalias\n10\n",               // no time left
        "COM0:\n0\n8\n",                                      // a DOOR.SYS cut short
    };
    // A fresh error string for each text, so a message left by an earlier one cannot satisfy the
    // check.
    for (const char* text : bad) {
        Dropfile d;
        std::string error;
        EXPECT_FALSE(terminal::ReadDropfile(text, d, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
