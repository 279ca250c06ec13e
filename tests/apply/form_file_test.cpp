// The application file: the base name from the alias (the examples, the edge cases,
// device names and the characters DOS refuses), and the file byte for byte.
#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include "apply/answers.h"
#include "apply/form_file.h"
#include "apply/answers.h"
#include "assets/role_fields.h"
#include "platform/host/machine.h"
#include "group_facts.h"
#include "tests/apply/session.h"
#include "tests/common/expected.h"

namespace {

void SetText(Answer& a, const std::string& s) {
    a.length = uint8_t(s.size());
    std::memcpy(a.chars, s.data(), s.size());
}

std::string BaseName() { return std::string(FileBaseName.chars, FileBaseName.length); }

struct NameCase {
    std::string alias, base;
};
const NameCase NameCases[] = {
    {"the tester", "THE_TEST"},
    {"a.b", "A_B"},
    {"x", "X"},
    {"Mr*X?", "MR_X_"},
    {"abcdefghijkl", "ABCDEFGH"},           // the first eight only
    {"abcdefg hij", "ABCDEFG_"},            // eighth a space
    {"\x84lan\x9A", "\x84LAN\x9A"},         // 80h and up stay as they are
    {"\"',/:;<>[\\]`{|}", "________"},
    {"_x_", "_X_"},
    {"con", "CON_"},                        // devices whatever the extension
    {"CON", "CON_"},
    {"Prn", "PRN_"},
    {"aux", "AUX_"},
    {"nul", "NUL_"},
    {"com1", "COM1_"},
    {"COM9", "COM9_"},
    {"lpt1", "LPT1_"},
    {"Lpt9", "LPT9_"},
    {"clock$", "CLOCK$_"},
    {"con.frm", "CON_FRM"},                 // not a device name once made safe
    {"console", "CONSOLE"},
    {"com10", "COM10"},
    {"com0", "COM0"},
    {"con ", "CON_"},
    {"a+b=c", "A_B_C"},                     // refused by DOS
    {"tab\there", "TAB_HERE"},
    {std::string("\x01\x1F" "z", 3), "__Z"},
    {"a\x7F" "b", "A_B"},                  // DEL, from Ctrl+Backspace
    {"\x7F\x80\xFF", "_\x80\xFF"},          // the codes around it stay
};

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, FromTheAlias) {
    Answer alias{};
    SetText(alias, GetParam().alias);
    ResetFormFile();
    MakeFileBaseName(alias.Raw());
    EXPECT_EQ(BaseName(), GetParam().base);
}

// The alias as a test name: letters and digits as they are, any other byte as _
// and its hex code ("Mr*X?" is Mr_2AX_3F).
std::string AliasName(const testing::TestParamInfo<NameCase>& info) {
    std::string name;
    for (unsigned char c : info.param.alias) {
        if (std::isalnum(c) && c < 0x80) {
            name += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", c);
            name += hex;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Aliases, FileName, ::testing::ValuesIn(NameCases), AliasName);

TEST(FileNameOfEmptyAlias, KeepsTheEarlierName) {
    ResetFormFile();
    Answer alias{};
    SetText(alias, "old");
    MakeFileBaseName(alias.Raw());
    SetText(alias, "");
    MakeFileBaseName(alias.Raw());
    EXPECT_EQ(BaseName(), "OLD");
}

// ---- the file --------------------------------------------------------------------

std::string Dir(const std::string& name) {
    std::string dir = std::string(BUILD_DIR) + "/test-out/form-file-" + name;
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir;
}

// Every answer of every form, filled to its field's length with text that says
// where it belongs.
void FillAllAnswers() {
    for (uint8_t role = Artist; role <= HqDistro; role++)
        for (uint8_t n = 1; n <= RoleForms[role].fieldCount; n++) {
            const RoleField& f = RoleFieldAt(role, n);
            std::string s = std::string(1, char('a' + role)) + std::to_string(n) + "-";
            if (n <= GeneralFieldCount) s = "g" + std::to_string(n) + "-";
            while (s.size() < f.maxLength) s += char('a' + s.size() % 26);
            SetText(RoleAnswerAt(role, n), s.substr(0, f.maxLength));
        }
    SetText(GeneralAnswers.Alias, "Mr*X? the \x84" "rtist");
}

void WriteInto(const std::string& dir) {
    host::MachineOptions options;
    options.dosDir = dir;
    static const uint8_t block[16] = {};
    host::Reset(options, block, sizeof block);
    WriteApplicationFile();
}

TEST(OurApplicationFile, FullAnswersByteForByte) {
    ResetApplyState();
    FillAllAnswers();
    std::string dir = Dir("full");
    WriteInto(dir);
    EXPECT_EQ(BaseName(), "MR_X__TH");
    EXPECT_EQ(FileCreateError, 0);
    expected::ExpectFile("apply/full.frm", session::ReadFile(dir + "/MR_X__TH.FRM"));
}

TEST(OurApplicationFile, AliasOnlyByteForByte) {
    ResetApplyState();
    SetText(GeneralAnswers.Alias, "x");
    std::string dir = Dir("alias-only");
    WriteInto(dir);
    expected::ExpectFile("apply/alias_only.frm", session::ReadFile(dir + "/X.FRM"));
}

// The layout of our template's lines as the group's facts fill them: DOS lines,
// the mini-logo's characters, a line for every board of the group, the answer
// table between.
TEST(OurApplicationFile, DosLinesAroundTheAnswerTable) {
    ResetApplyState();
    SetText(GeneralAnswers.Alias, "x");
    std::string dir = Dir("layout");
    WriteInto(dir);
    std::string file = session::ReadFile(dir + "/X.FRM");
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    EXPECT_EQ(file.find('\x1A'), std::string::npos);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < file.size()) {
        size_t end = file.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(file.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), FormHeadLinesCount + session::AnswerLineCount + FormTailLinesCount);
    for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
    auto only = [](const std::string& s, const std::string& set) { return s.find_first_not_of(set) == std::string::npos; };
    ASSERT_GT(lines[0].size(), 42u);
    EXPECT_TRUE(only(lines[0].substr(0, 42), std::string("\xB2\xDB\xDF ")));
    EXPECT_EQ(lines[0].substr(34, 8), std::string(8, ' '));
    EXPECT_NE(lines[0].substr(42).find_first_not_of(' '), std::string::npos);
    ASSERT_GT(lines[1].size(), 48u);
    EXPECT_TRUE(only(lines[1].substr(0, 48), std::string("\xB2\xDB\xDC\xDE\xDF ")));
    EXPECT_EQ(lines[1].substr(34, 14), std::string(14, ' '));
    for (int i = 6; i < 6 + GROUP_BOARD_COUNT; i++) {
        const std::string& l = lines[i];
        ASSERT_EQ(l.size(), 36u) << i + 1;
        size_t colon = l.find(':');
        ASSERT_LT(colon, 12u);
        EXPECT_TRUE(only(l.substr(colon + 1, 11 - colon), " "));
        EXPECT_EQ(l.substr(30, 2), " [");
        EXPECT_EQ(l[35], ']');
    }
    EXPECT_EQ(lines[6 + GROUP_BOARD_COUNT], "");
    EXPECT_NE(lines.back().find(GROUP_NAME), std::string::npos);
    EXPECT_EQ(lines[3], "Please zip this file with some of your work and upload it 2 one of our hq's,");
    std::vector<std::string> answers = session::AnswerLines(file);
    ASSERT_EQ(answers.size(), session::AnswerLineCount);
    EXPECT_EQ(answers[1], "Alias: x");
    EXPECT_EQ(answers[11], "Rate: /10");
    EXPECT_EQ(answers[44], "0- Day Import");
}

TEST(ApplicationFile, NoAliasNoFile) {
    ResetApplyState();
    SetText(ArtistAnswers.Style, "something");
    std::string dir = Dir("no-alias");
    WriteInto(dir);
    EXPECT_EQ(FileBaseName.length, 0);
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + dir + "')\"").c_str()), 0) << "no file written";
}

TEST(ApplicationFile, SecondExitRewritesTheSameFile) {
    ResetApplyState();
    SetText(GeneralAnswers.Alias, "x");
    SetText(ArtistAnswers.Style, "first");
    std::string dir = Dir("rewrite");
    WriteInto(dir);
    SetText(ArtistAnswers.Style, "second");
    WriteApplicationFile();
    std::string file = session::ReadFile(dir + "/X.FRM");
    EXPECT_NE(file.find("\r\nStyle: second\r\n"), std::string::npos);
    EXPECT_EQ(file.find("first"), std::string::npos);
}

// A device name would send the file to the screen or nowhere; with "_" it is a file.
TEST(ApplicationFile, DeviceAliasGivesARealFile) {
    ResetApplyState();
    SetText(GeneralAnswers.Alias, "con");
    std::string dir = Dir("device");
    WriteInto(dir);
    EXPECT_EQ(FileCreateError, 0);
    EXPECT_NE(session::ReadFile(dir + "/CON_.FRM").find("\r\nAlias: con\r\n"), std::string::npos);
}

// "+" and "=" used to make the creation fail silently; now the file exists.
TEST(ApplicationFile, RefusedCharactersGiveARealFile) {
    ResetApplyState();
    SetText(GeneralAnswers.Alias, "a+b=c");
    std::string dir = Dir("refused");
    WriteInto(dir);
    EXPECT_EQ(FileCreateError, 0);
    EXPECT_NE(session::ReadFile(dir + "/A_B_C.FRM").find("\r\nAlias: a+b=c\r\n"), std::string::npos);
}

}  // namespace
