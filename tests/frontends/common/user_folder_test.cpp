// --user-folder's choice of folder: the documents folder as the environment or
// user-dirs.dirs names it, else the home folder, with the group's folder inside.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>
#include "frontends/common/user_folder.h"
#include "group_facts.h"

namespace {

// Runs frontend::UserFolder against a throwaway home and checks the folder it names. A table row
// gives what the environment and user-dirs.dirs say, and the fixture builds a fresh tree under
// /tmp before the row is applied. The inputs travel through process-wide environment variables, so
// they have to be set before the call and cleared afterwards. A separate test moves the config
// folder with XDG_CONFIG_HOME and then enters the chosen folder.
struct Case {
    const char* what;
    const char* environment;  // XDG_DOCUMENTS_DIR, "$ROOT/" replaced; nullptr: unset
    const char* userDirs;     // the line in user-dirs.dirs; nullptr: no such file
    const char* expected;     // the folder the group's one goes in, "$HOME" replaced
};

// The rows that expect plain $HOME are the fallbacks: an entry that is missing, malformed,
// relative or names no existing folder must still give a usable place, not an error.
const Case Cases[] = {
    {"user-dirs.dirs under $HOME", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "$HOME/Docs"},
    {"an absolute path", nullptr, "XDG_DOCUMENTS_DIR=\"$ROOT/elsewhere\"", "$ROOT/elsewhere"},
    {"quoted characters", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", "$HOME/My \"Docs\""},
    {"indented, among other folders", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Docs\"",
     "$HOME/Docs"},
    {"the environment first", "$ROOT/elsewhere", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "$ROOT/elsewhere"},
    {"a relative environment", "elsewhere", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "$HOME/Docs"},
    {"no user-dirs.dirs", nullptr, nullptr, "$HOME"},
    {"a documents folder not there", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"", "$HOME"},
    {"disabled: the home folder", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/\"", "$HOME"},
    {"no closing quote", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Docs", "$HOME"},
    {"a relative path", nullptr, "XDG_DOCUMENTS_DIR=\"Docs\"", "$HOME"},
    {"$HOMEX is not $HOME", nullptr, "XDG_DOCUMENTS_DIR=\"$HOMEX/Docs\"", "$HOME"},
    {"a shell command is only text", nullptr, "XDG_DOCUMENTS_DIR=\"$(touch $HOME/ran)\"", "$HOME"},
};

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, or the loop would not end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

class UserFolder : public ::testing::TestWithParam<Case> {
protected:
    std::string root, home;
    void SetUp() override {
        char tmpl[] = "/tmp/user_folder_test_XXXXXX";
        // mkdtemp writes the unique name into its argument, hence the writable array.
        root = mkdtemp(tmpl);
        home = root + "/home";
        // mkdir makes one level at a time, so the home comes before its subfolders. $HOME/Missing
        // is left out on purpose for its row.
        for (const std::string& d : {home, home + "/.config", home + "/Docs", home + "/My \"Docs\"", root + "/elsewhere"})
            mkdir(d.c_str(), 0755);
        setenv("HOME", home.c_str(), 1);
        // A value inherited from the shell that runs the tests would send the lookup away from
        // home/.config, or override the row.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        std::system(("rm -rf '" + root + "'").c_str());
        unsetenv("XDG_DOCUMENTS_DIR");
    }
};

TEST_P(UserFolder, IsTheGroupsFolderInTheDocumentsFolderElseTheHome) {
    const Case& c = GetParam();
    if (c.environment) setenv("XDG_DOCUMENTS_DIR", Replace(c.environment, "$ROOT", root).c_str(), 1);
    // Only $ROOT is filled in here; $HOME goes into the file as it stands, because expanding it is
    // what is being tested.
    if (c.userDirs) std::ofstream(home + "/.config/user-dirs.dirs") << Replace(c.userDirs, "$ROOT", root) << "\n";
    std::string folder;
    ASSERT_TRUE(frontend::UserFolder("test", folder)) << c.what;
    EXPECT_EQ(folder, Replace(Replace(c.expected, "$HOME", home), "$ROOT", root) + "/" + GROUP_NAME) << c.what;
    // The file "ran" would exist only if the $(touch ...) row had been executed by a shell.
    EXPECT_NE(access((home + "/ran").c_str(), F_OK), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFolder, ::testing::ValuesIn(Cases));

TEST(UserFolderConfig, XdgConfigHomeHoldsUserDirs) {
    char tmpl[] = "/tmp/user_folder_test_XXXXXX";
    std::string root = mkdtemp(tmpl);
    mkdir((root + "/config").c_str(), 0755);
    mkdir((root + "/Docs").c_str(), 0755);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    std::ofstream(root + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    std::string folder;
    ASSERT_TRUE(frontend::UserFolder("test", folder));
    EXPECT_EQ(folder, root + "/Docs/" + GROUP_NAME);
    // Entering it makes it, once, and makes it the current directory.
    char here[4096];
    // The current directory belongs to the whole process, so it is kept here and restored before
    // the tree is removed.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_TRUE(frontend::EnterUserFolder("test", folder));
    // The second call finds the folder already there and must succeed too.
    ASSERT_TRUE(frontend::EnterUserFolder("test", folder));
    char now[4096];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_EQ(std::string(now), folder);
    ASSERT_EQ(chdir(here), 0);
    unsetenv("XDG_CONFIG_HOME");
    std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
