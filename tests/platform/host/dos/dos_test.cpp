// DOS files in the working directory: the name rules, devices, a read-only file
// in the way, a full disk.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/common/fresh_pc.h"

namespace {

struct DosDir {
    std::string path;
    DosDir() {
        char tmpl[] = "/tmp/dos_test_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~DosDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string Read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return access((path + "/" + name).c_str(), F_OK) == 0; }
    int Entries() const {
        std::string cmd = "test $(ls -A '" + path + "' | wc -l) -eq 0";
        return std::system(cmd.c_str()) == 0 ? 0 : 1;
    }
};

void FreshPcIn(const DosDir& d, uint64_t diskFree = UINT64_MAX) {
    host::MachineOptions o;
    o.dosDir = d.path;
    o.diskFreeBytes = diskFree;
    FreshPc(o);
}

TEST(DosNames, TheRulesOfDos) {
    using host::DosName;
    const struct { const char* name; DosName kind; const char* onDisk; } cases[] = {
        {"ALIAS.FRM", DosName::File, "ALIAS.FRM"},
        {"alias.frm", DosName::File, "ALIAS.FRM"},
        {"A", DosName::File, "A"},
        {"NOEXT.", DosName::File, "NOEXT"},
        {"12345678.123", DosName::File, "12345678.123"},
        {"LONGERNAME.TEXT", DosName::File, "LONGERNA.TEX"},  // DOS cuts, it does not refuse
        {"A_B-C!#$.~&@", DosName::File, "A_B-C!#$.~&@"},
        {"(X){Y}^%.'`", DosName::File, "(X){Y}^%.'`"},
        {"\x80\xE9.FRM", DosName::File, "\x80\xE9.FRM"},
        {"", DosName::Refused, ""},
        {".FRM", DosName::Refused, ""},
        {"A.B.C", DosName::Refused, ""},
        {"..", DosName::Refused, ""},
        {"A B.FRM", DosName::Refused, ""},
        {"A+B.FRM", DosName::Refused, ""},
        {"A=B.FRM", DosName::Refused, ""},
        {"A\"B", DosName::Refused, ""},
        {"A*", DosName::Refused, ""},
        {"A?", DosName::Refused, ""},
        {"A,B", DosName::Refused, ""},
        {"A;B", DosName::Refused, ""},
        {"A:B", DosName::Refused, ""},
        {"A<B", DosName::Refused, ""},
        {"A>B", DosName::Refused, ""},
        {"A[B]", DosName::Refused, ""},
        {"A|B", DosName::Refused, ""},
        {"../ESCAPE", DosName::Refused, ""},
        {"SUB/FILE", DosName::Refused, ""},
        {"SUB\\FILE", DosName::Refused, ""},
        {"A\tB", DosName::Refused, ""},
        {"A\x1F", DosName::Refused, ""},
        {"CON", DosName::Device, "CON"},
        {"nul.frm", DosName::Device, "NUL"},
        {"PRN", DosName::Device, "PRN"},
        {"AUX.TXT", DosName::Device, "AUX"},
        {"COM1", DosName::Device, "COM1"},
        {"LPT9.REQ", DosName::Device, "LPT9"},
        {"CLOCK$", DosName::Device, "CLOCK$"},
        {"COM0", DosName::File, "COM0"},
        {"COM10", DosName::File, "COM10"},
        {"CONS", DosName::File, "CONS"},
    };
    for (auto& c : cases) {
        std::string onDisk;
        EXPECT_EQ(host::ParseDosName(c.name, onDisk), c.kind) << c.name;
        if (c.kind != DosName::Refused) {
            EXPECT_EQ(onDisk, c.onDisk) << c.name;
        }
    }
}

TEST(DosFiles, CreateWriteCloseInTheWorkingDirectory) {
    DosDir d;
    FreshPcIn(d);
    uint16_t h = 0, n = 0;
    ASSERT_EQ(pc::DosCreate("alias.frm", h), 0);
    EXPECT_EQ(pc::DosWrite(h, "hello\r\n", 7, n), 0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(pc::DosClose(h), 0);
    EXPECT_EQ(d.Read("ALIAS.FRM"), "hello\r\n");
    EXPECT_FALSE(d.Exists("alias.frm"));
    ASSERT_EQ(pc::DosCreate("ALIAS.FRM", h), 0);  // an existing file is emptied
    EXPECT_EQ(pc::DosClose(h), 0);
    EXPECT_EQ(d.Read("ALIAS.FRM"), "");
    EXPECT_EQ(pc::DosClose(h), 6);
    EXPECT_EQ(pc::DosWrite(h, "x", 1, n), 6);
}

TEST(DosFiles, RefusedNamesFailAndTouchNothing) {
    DosDir d;
    FreshPcIn(d);
    uint16_t h;
    const char* names[] = {"A+B.FRM", "../X.FRM", "A B.FRM", "A.B.C", ""};
    for (const char* n : names) EXPECT_EQ(pc::DosCreate(n, h), 3) << n;
    EXPECT_EQ(d.Entries(), 0);
}

TEST(DosFiles, DevicesTakeTheOutputAndMakeNoFile) {
    DosDir d;
    FreshPcIn(d);
    uint16_t h, n;
    const char* names[] = {"NUL.FRM", "PRN", "COM1.REQ", "LPT1", "AUX", "CLOCK$"};
    for (const char* name : names) {
        ASSERT_EQ(pc::DosCreate(name, h), 0) << name;
        EXPECT_EQ(pc::DosWrite(h, "abc", 3, n), 0);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(pc::DosClose(h), 0);
    }
    EXPECT_EQ(d.Entries(), 0);
    // CON is the screen, as DOS writes to it.
    Call(0x10, 0x0200, 0, 0, 0x0A00);
    ASSERT_EQ(pc::DosCreate("CON", h), 0);
    pc::DosWrite(h, "Hi", 2, n);
    EXPECT_EQ(host::TextMemory()[10 * 160], 'H');
    EXPECT_EQ(host::TextMemory()[10 * 160 + 2], 'i');
    EXPECT_EQ(d.Entries(), 0);
}

TEST(DosFiles, AReadOnlyFileOrADirectoryInTheWayIsAccessDenied) {
    DosDir d;
    std::ofstream(d.path + "/LOCKED.FRM") << "keep";
    chmod((d.path + "/LOCKED.FRM").c_str(), 0444);
    mkdir((d.path + "/SUB").c_str(), 0755);
    FreshPcIn(d);
    uint16_t h;
    EXPECT_EQ(pc::DosCreate("locked.frm", h), 5);
    EXPECT_EQ(d.Read("LOCKED.FRM"), "keep");
    EXPECT_EQ(pc::DosCreate("SUB", h), 5);
}

TEST(DosFiles, AFullDiskWritesWhatFitsAndSaysSoByTheCount) {
    DosDir d;
    FreshPcIn(d, 10);
    uint16_t h, n;
    ASSERT_EQ(pc::DosCreate("FULL.TXT", h), 0);
    EXPECT_EQ(pc::DosWrite(h, "123456", 6, n), 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(pc::DosWrite(h, "abcdef", 6, n), 0);  // no carry, AX < CX
    EXPECT_EQ(n, 4);
    EXPECT_EQ(pc::DosWrite(h, "z", 1, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pc::DosClose(h), 0);
    EXPECT_EQ(d.Read("FULL.TXT"), "123456abcd");
    // Emptying the file gives its room back.
    ASSERT_EQ(pc::DosCreate("FULL.TXT", h), 0);
    EXPECT_EQ(host::DiskFreeBytes(), 10u);
    pc::DosClose(h);
}

// A session cut short: what the program had closed stays whole, what it still
// had open goes, devices and all.
TEST(DosFiles, DiscardingOpenFilesRemovesOnlyThoseNotClosed) {
    DosDir d;
    FreshPcIn(d);
    uint16_t closed, open, nul, written;
    ASSERT_EQ(pc::DosCreate("DONE.FRM", closed), 0);
    ASSERT_EQ(pc::DosWrite(closed, "whole\r\n", 7, written), 0);
    ASSERT_EQ(pc::DosClose(closed), 0);
    ASSERT_EQ(pc::DosCreate("HALF.FRM", open), 0);
    ASSERT_EQ(pc::DosWrite(open, "hal", 3, written), 0);
    ASSERT_EQ(pc::DosCreate("NUL", nul), 0);
    host::DiscardOpenFiles();
    EXPECT_EQ(d.Read("DONE.FRM"), "whole\r\n");
    EXPECT_FALSE(d.Exists("HALF.FRM"));
    EXPECT_NE(pc::DosClose(open), 0) << "the handle is gone with it";
}

}  // namespace
