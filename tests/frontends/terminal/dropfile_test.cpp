// DOOR32.SYS and DOOR.SYS as boards write them.
#include <gtest/gtest.h>
#include "frontends/terminal/dropfile.h"

namespace {
using terminal::Dropfile;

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
    EXPECT_EQ(d.secondsLeft, 45 * 60);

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
    EXPECT_EQ(d.secondsLeft, 95);
    ASSERT_TRUE(terminal::ReadDropfile(DoorSys("JO TESTER", "", "2", ""), d, error)) << error;
    EXPECT_EQ(d.secondsLeft, 120);
    EXPECT_EQ(d.caller, "JO TESTER");
}

TEST(Dropfile, ANameKeepsOnlyPrintableCharacters) {
    Dropfile d;
    std::string error;
    ASSERT_TRUE(terminal::ReadDropfile("1\n0\n2400\nx\n1\nx\n\x1b[2J../../etc\x07/passwd\n10\n5\n1\n1\n", d, error));
    EXPECT_EQ(d.caller, "[2J../../etc/passwd") << "control bytes go; the rest is only ever shown";
}

TEST(Dropfile, WhatIsNeitherIsRefused) {
    const char* bad[] = {
        "",
        "hello\nworld\n",
        "3\n0\n0\nx\n1\nname\nalias\n10\n5\n1\n1\n",         // no comm type 3
        "2\n7\n38400\nx\n1\nname\nalias\n10\n",               // no time left
        "COM0:\n0\n8\n",                                      // a DOOR.SYS cut short
    };
    for (const char* text : bad) {
        Dropfile d;
        std::string error;
        EXPECT_FALSE(terminal::ReadDropfile(text, d, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
