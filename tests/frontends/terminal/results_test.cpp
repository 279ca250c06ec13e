// What a door call hands the board: the files the program made whole, moved
// into --dir under names that replace nothing there; the call's folder gone.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "frontends/terminal/results.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace {

struct Folder {
    std::string path;
    Folder() {
        char tmpl[] = "/tmp/results_test_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string Read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name, std::ios::binary) << text;
    }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        if (DIR* d = opendir(path.c_str())) {
            while (struct dirent* e = readdir(d)) names.insert(e->d_name);
            closedir(d);
        }
        names.erase(".");
        names.erase("..");
        return names;
    }
};

// One call: the program's DOS working folder is the call's own.
terminal::CallFolder StartCall(const Folder& dir, bool overwrite = false, uint64_t diskFree = UINT64_MAX) {
    terminal::CallFolder f;
    EXPECT_TRUE(terminal::OpenCallFolder(dir.path, overwrite, f));
    host::MachineOptions o;
    o.dosDir = f.work;
    o.diskFreeBytes = diskFree;
    static const uint8_t block[16] = {};
    host::Reset(o, block, sizeof block);
    return f;
}

void WriteFile(const char* name, const std::string& text, bool close = true) {
    uint16_t h, n;
    ASSERT_EQ(pc::DosCreate(name, h), 0) << name;
    pc::DosWrite(h, text.data(), uint16_t(text.size()), n);
    if (close) pc::DosClose(h);
}

TEST(DoorResults, ANameTakenGetsTheNextNumberBeforeItsExtension) {
    const struct { const char* name; int nth; const char* kept; } cases[] = {
        {"CRUSADER.FRM", 1, "CRUSADER.FRM"}, {"CRUSADER.FRM", 2, "CRUSADER-2.FRM"},
        {"YOURNAME.REQ", 12, "YOURNAME-12.REQ"}, {"NOEXT", 3, "NOEXT-3"},
    };
    for (const auto& c : cases) EXPECT_EQ(terminal::KeptName(c.name, c.nth), c.kept);
}

// Two callers in turn with the same file name both keep theirs; a file cut
// short by a full disk, one still open, and everything in the call's folder go.
TEST(DoorResults, CallsInTurnKeepEachFileAndDropWhatIsNotWhole) {
    Folder dir;
    terminal::CallFolder first = StartCall(dir);
    EXPECT_NE(first.work, dir.path);
    struct stat st;
    ASSERT_EQ(stat(first.work.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the call's folder is the door's alone";
    WriteFile("CRUSADER.FRM", "first caller\r\n");
    EXPECT_EQ(terminal::CollectResults(first), std::vector<std::string>({"CRUSADER.FRM"}));

    terminal::CallFolder second = StartCall(dir);
    WriteFile("CRUSADER.FRM", "second caller\r\n");
    WriteFile("OTHER.FRM", "left open\r\n", false);
    EXPECT_EQ(terminal::CollectResults(second), std::vector<std::string>({"CRUSADER-2.FRM"}));

    terminal::CallFolder third = StartCall(dir, false, 5);
    WriteFile("CRUSADER.FRM", "third caller\r\n");  // the disk takes 5 bytes of it
    EXPECT_TRUE(terminal::CollectResults(third).empty());

    EXPECT_EQ(dir.Entries(), std::set<std::string>({"CRUSADER.FRM", "CRUSADER-2.FRM"}));
    EXPECT_EQ(dir.Read("CRUSADER.FRM"), "first caller\r\n");
    EXPECT_EQ(dir.Read("CRUSADER-2.FRM"), "second caller\r\n");
    ASSERT_EQ(stat((dir.path + "/CRUSADER-2.FRM").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A name planted in --dir (a hard link to a file elsewhere, a symbolic link)
// is passed by, never written through.
TEST(DoorResults, APlantedLinkIsPassedBy) {
    Folder dir, elsewhere;
    elsewhere.Write("VICTIM", "keep");
    ASSERT_EQ(link((elsewhere.path + "/VICTIM").c_str(), (dir.path + "/YOURNAME.REQ").c_str()), 0);
    ASSERT_EQ(symlink((elsewhere.path + "/VICTIM").c_str(), (dir.path + "/YOURNAME-2.REQ").c_str()), 0);
    terminal::CallFolder call = StartCall(dir);
    WriteFile("YOURNAME.REQ", "a request\r\n");
    EXPECT_EQ(terminal::CollectResults(call), std::vector<std::string>({"YOURNAME-3.REQ"}));
    EXPECT_EQ(elsewhere.Read("VICTIM"), "keep");
    EXPECT_EQ(dir.Read("YOURNAME-3.REQ"), "a request\r\n");
}

// The sysop's choice: the program writes into --dir itself, a later call's
// file replaces an earlier one's, and still only whole files stay.
TEST(DoorResults, OverwriteWritesInPlaceAndStillDropsWhatIsNotWhole) {
    Folder dir;
    terminal::CallFolder first = StartCall(dir, true);
    EXPECT_EQ(first.work, dir.path);
    WriteFile("YOURNAME.REQ", "first\r\n");
    WriteFile("HALF.FRM", "x", false);
    EXPECT_EQ(terminal::CollectResults(first), std::vector<std::string>({"YOURNAME.REQ"}));
    terminal::CallFolder second = StartCall(dir, true);
    WriteFile("YOURNAME.REQ", "second\r\n");
    EXPECT_EQ(terminal::CollectResults(second), std::vector<std::string>({"YOURNAME.REQ"}));
    EXPECT_EQ(dir.Entries(), std::set<std::string>({"YOURNAME.REQ"}));
    EXPECT_EQ(dir.Read("YOURNAME.REQ"), "second\r\n");
}

TEST(DoorResults, TheLogHasOneLinePerCallInUtf8) {
    EXPECT_EQ(terminal::CallLogLine("2026-12-26T11:03:29+0000", 3, "J\xa4rgen", "APPLY", 0, {"A.FRM", "A-2.FRM"}),
              "2026-12-26T11:03:29+0000\t3\tJ\xc3\xb1rgen\tAPPLY\t0\tA.FRM A-2.FRM\n");
    EXPECT_EQ(terminal::CallLogLine("t", 0, "", "REQUESTR", 3, {}), "t\t0\t\tREQUESTR\t3\t-\n");
    Folder dir;
    ASSERT_TRUE(terminal::AppendCallLog(dir.path, "one\n"));
    ASSERT_TRUE(terminal::AppendCallLog(dir.path, "two\n"));
    EXPECT_EQ(dir.Read(terminal::CallsLog), "one\ntwo\n");
    struct stat st;
    ASSERT_EQ(stat((dir.path + "/" + terminal::CallsLog).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
