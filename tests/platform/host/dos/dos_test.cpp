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

// A name planted in the working directory must not reach a file elsewhere: a
// symbolic link or a second hard link is refused and the file behind it keeps
// what it had; a FIFO in the way is refused without waiting for a reader.
TEST(DosFiles, ALinkOrFifoInTheWayIsAccessDeniedAndTouchesNothing) {
    DosDir d;
    DosDir elsewhere;
    const std::string victim = elsewhere.path + "/VICTIM";
    std::ofstream(victim) << "keep";
    ASSERT_EQ(link(victim.c_str(), (d.path + "/HARD.FRM").c_str()), 0);
    ASSERT_EQ(symlink(victim.c_str(), (d.path + "/SOFT.FRM").c_str()), 0);
    ASSERT_EQ(mkfifo((d.path + "/PIPE.FRM").c_str(), 0600), 0);
    FreshPcIn(d);
    uint16_t h;
    for (const char* name : {"HARD.FRM", "SOFT.FRM", "PIPE.FRM"}) EXPECT_EQ(pc::DosCreate(name, h), 5) << name;
    EXPECT_EQ(elsewhere.Read("VICTIM"), "keep");
    EXPECT_TRUE(host::DosFilesMade().empty());
}

// An application holds a name and a phone number: a new file is for its owner
// alone, whatever the umask lets through besides.
TEST(DosFiles, ANewFileIsReadableByItsOwnerOnly) {
    DosDir d;
    FreshPcIn(d);
    const mode_t old = umask(0);
    uint16_t h;
    ASSERT_EQ(pc::DosCreate("PRIVATE.FRM", h), 0);
    umask(old);
    pc::DosClose(h);
    struct stat st;
    ASSERT_EQ(stat((d.path + "/PRIVATE.FRM").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What a door hands on: each file made, whether every handle on it was closed
// and whether any write or the close failed since it was last created.
TEST(DosFiles, EachFileMadeIsListedWithItsOpenHandlesAndFailures) {
    DosDir d;
    host::MachineOptions o;
    o.dosDir = d.path;
    o.diskFreeBytes = 8;
    o.dosFaults.push_back(host::DosFault{host::DosCall::Close, 3, 5});  // the third close fails
    o.dosFaults.push_back(host::DosFault{host::DosCall::Write, 4, 29});  // the fourth write: write fault
    FreshPc(o);
    uint16_t whole, full, open, badClose, badWrite, n;
    ASSERT_EQ(pc::DosCreate("WHOLE.FRM", whole), 0);
    pc::DosWrite(whole, "1234", 4, n);  // write 1
    pc::DosClose(whole);                 // close 1
    ASSERT_EQ(pc::DosCreate("FULL.FRM", full), 0);
    pc::DosWrite(full, "123456", 6, n);  // write 2: 4 of 6 fit
    EXPECT_EQ(n, 4);
    pc::DosClose(full);                  // close 2
    ASSERT_EQ(pc::DosCreate("OPEN.FRM", open), 0);
    ASSERT_EQ(pc::DosCreate("BADCLOSE.FRM", badClose), 0);
    EXPECT_EQ(pc::DosClose(badClose), 5);  // close 3
    ASSERT_EQ(pc::DosCreate("NUL", n), 0);
    ASSERT_EQ(pc::DosCreate("BADWRITE.FRM", badWrite), 0);
    pc::DosWrite(badWrite, "", 0, n);     // write 3: a cut, fine
    EXPECT_EQ(pc::DosWrite(badWrite, "x", 1, n), 29);  // write 4
    pc::DosClose(badWrite);
    struct Want {
        const char* name;
        int handles;
        bool failed;
    } want[] = {{"WHOLE.FRM", 0, false}, {"FULL.FRM", 0, true}, {"OPEN.FRM", 1, false},
                {"BADCLOSE.FRM", 0, true}, {"BADWRITE.FRM", 0, true}};
    const std::vector<host::DosFileMade>& made = host::DosFilesMade();
    ASSERT_EQ(made.size(), std::size(want)) << "devices are no files";
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_EQ(made[i].name, want[i].name);
        EXPECT_EQ(made[i].handles, want[i].handles) << want[i].name;
        EXPECT_EQ(made[i].failed, want[i].failed) << want[i].name;
    }
    // Made again, a file starts afresh; discarded, it is no longer there to hand on.
    ASSERT_EQ(pc::DosCreate("FULL.FRM", full), 0);
    pc::DosClose(full);
    EXPECT_FALSE(made[1].failed);
    host::DiscardOpenFiles();
    EXPECT_EQ(made.size(), 4u);
    for (const host::DosFileMade& m : made) EXPECT_NE(m.name, "OPEN.FRM");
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
