// The group file's reader and groupc on small group folders made here: what a
// file may say and what it is refused for, and what a group of another size (five
// boards, a longer name) turns into in the generated headers.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <cstring>
#include "tools/group/generate.h"
#include "tools/group/group_file.h"
#include "tools/group/stamp.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and characters above 7Fh as they are. A file that cannot be opened
// gives an empty string and no failure of its own.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cases edit a copy of our group file as it stood when they were written, not
// group/group.toml, which a group that makes the programs its own rewrites.
const std::string OurGroupFile = SOURCE_DIR "/tests/tools/group/ours.toml";

// Each pair replaces its first text by its second (an empty first appends).
using Edits = std::vector<std::pair<std::string, std::string>>;

// A fresh folder holding our group file with edits applied.
struct Folder {
    // Owned by this object: the destructor deletes it with everything a case has written, so a
    // Folder must outlive each call that reads from it.
    fs::path dir;
    explicit Folder(const Edits& edits = {}) {
        static int made = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // apart the folders of one process, as when a case holds two at once.
        dir = fs::temp_directory_path() / ("group_test_" + std::to_string(getpid()) + "_" + std::to_string(made++));
        fs::remove_all(dir);
        fs::create_directories(dir / "texts");
        std::string text = ReadAll(OurGroupFile);
        // Edits run in order, each on the text the ones before it left, and each replaces only the
        // first place it finds.
        for (const auto& [from, to] : edits) {
            if (from.empty()) {
                text += to;
                continue;
            }
            size_t at = text.find(from);
            // A text that is no longer in our file fails the case. Without this the case would run
            // on an unedited file and blame the reader for accepting it.
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        Write("group.toml", text);
    }
    ~Folder() { fs::remove_all(dir); }
    // The name is relative to the folder, and a subfolder in it must already exist: only texts is
    // made by the constructor. An existing file is replaced. The stream is gone at the end of the
    // statement, so the bytes are written out before the next call reads them.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string Path() const { return (dir / "group.toml").string(); }
};

TEST(GroupFile, OursReadsWithEveryFact) {
    group::GroupFile g;
    std::string error;
    ASSERT_TRUE(group::LoadGroupFile(OurGroupFile, g, error)) << error;
    EXPECT_FALSE(g.name.empty());
    EXPECT_FALSE(g.boards.empty());
    for (const group::Board& b : g.boards) {
        EXPECT_FALSE(b.name.empty());
        EXPECT_FALSE(b.number.empty());
        EXPECT_EQ(b.kind.size(), 3u) << b.name;
    }
    // Every fact is a field the templates can name, and a board's own fields come with it.
    group::Fields fields = group::GroupFields(g);
    for (const char* name : {"name", "name_lower", "word", "tag", "prefix", "prefix_caps", "zip_prefix", "package",
                             "contact", "credits.year", "credits.code", "credits.screens", "credits.logo",
                             "credits.authors", "icons.apply", "icons.apply_colour", "icons.requester",
                             "icons.requester_colour"})
        EXPECT_TRUE(fields.count(name)) << name;
    // The label is the board's name with a colon, so "Harbour" gives "Harbour:". The result files
    // print it in place of the bare name.
    group::Fields board = group::BoardFields(g.boards[0]);
    EXPECT_EQ(board.at("label"), g.boards[0].name + ":");
}

// One way to spoil the group file and the complaint it must bring. Each case should break a single
// rule, or another complaint may come first and hide the one looked for.
struct Refused {
    const char* what;
    Edits edits;
    const char* message;  // a part of the error
};

class GroupFileRefuses : public ::testing::TestWithParam<Refused> {};

// Only a part of the error is compared, so its wording may grow around that part. The error is
// printed with the case's description, since the test's own name is just a number.
TEST_P(GroupFileRefuses, NamingWhy) {
    Folder folder(GetParam().edits);
    group::GroupFile g;
    std::string error;
    EXPECT_FALSE(group::LoadGroupFile(folder.Path(), g, error)) << GetParam().what;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << GetParam().what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupFileRefuses,
    ::testing::Values(
        Refused{"a key it does not know", {{"", "colour = \"red\"\n"}}, "colour is not a key of the group file"},
        Refused{"a missing key", {{"tag = \"SNX\"", "# no tag"}}, "tag is missing"},
        Refused{"a number for a text", {{"tag = \"SNX\"", "tag = 12"}}, "line 6: tag must be \"text\""},
        Refused{"an empty text", {{"tag = \"SNX\"", "tag = \"\""}}, "tag must not be empty"},
        Refused{"a key given twice", {{"tag = \"SNX\"", "tag = \"SNX\"\ntag = \"SNY\""}}, "tag is given twice"},
        Refused{"a text left open", {{"tag = \"SNX\"", "tag = \"SNX"}}, "without its closing"},
        Refused{"something after the value", {{"tag = \"SNX\"", "tag = \"SNX\" \"SNY\""}}, "after the value"},
        Refused{"an escape TOML has but we do not", {{"tag = \"SNX\"", "tag = \"S\\tX\""}}, "may follow a \\"},
        Refused{"a colour of two parts", {{"letters = [63, 0, 0]", "letters = [63, 0]"}}, "[red, green, blue]"},
        Refused{"a colour past the DAC's 63", {{"letters = [63, 0, 0]", "letters = [64, 0, 0]"}}, "each 0..63"},
        Refused{"a year DOS cannot date", {{"year = 1997", "year = 1979"}}, "from 1980 to 2107"},
        Refused{"a list of other tables", {{"[[board]]", "[[boards]]"}}, "the only list of tables is [[board]]"},
        Refused{"a board without its kind", {{"kind = \"WHQ\"", ""}}, "kind is missing"},
        Refused{"a board with a key of a section", {{"kind = \"WHQ\"", "kind = \"WHQ\"\nyear = 1997"}},
                "year is not a key"},
        Refused{"a word with a digit", {{"word = \"Solvernaxis\"", "word = \"Solver9\""}}, "word must be letters"},
        Refused{"a zip prefix with no room for the version", {{"zip_prefix = \"SNXAPP\"", "zip_prefix = \"SNXAPPS\""}},
                "zip_prefix must be at most 6"},
        Refused{"a package Debian refuses", {{"package = \"solvernaxis\"", "package = \"Solver Naxis\""}},
                "Debian package name"},
        Refused{"an icon letter the word lacks", {{"apply = \"A\"", "apply = \"Q\""}}, "letter of the word"},
        Refused{"an icon colour not in hex", {{"apply_colour = \"FF3C28\"", "apply_colour = \"red\""}}, "RRGGBB"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return "Case" + std::to_string(info.index); });

TEST(GroupFile, RefusesAGroupWithoutBoards) {
    Folder folder;
    std::string text = ReadAll(folder.Path());
    // Everything from the first [[board]] on is cut off, so the keys before it stay valid and the
    // absent boards are what is left to complain of.
    folder.Write("group.toml", text.substr(0, text.find("[[board]]")));
    group::GroupFile g;
    std::string error;
    EXPECT_FALSE(group::LoadGroupFile(folder.Path(), g, error));
    EXPECT_NE(error.find("no [[board]]"), std::string::npos) << error;
}

// groupc's headers for a group folder; false with groupc's message.
bool Generate(const Folder& folder, group::Outputs& out, std::string& error) {
    // The group's folder comes first, then our assets, which supply what the group does not bring:
    // a case without a screen of its own gets the row count of ours.
    return group::Generate({folder.dir.string(), SOURCE_DIR "/assets"}, out, error);
}

// The search goes on one character after each hit, so hits that overlap are counted too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Made to be appended: the line break in front keeps it off the file's last line, and the
// [[board]] heading starts a new table, so its keys do not fall into the one before.
const char FifthBoard[] = "\n[[board]]\nname = \"Fifth Row\"\nnumber = \"+358-9-555-0105\"\nkind = \"FHQ\"\n";

TEST(Groupc, FiveBoardsGiveBothFilesAFifthBoardLine) {
    // Both folders exist at once and differ only by the appended board, so the step from 11 to 12
    // head lines is that board's doing.
    Folder four, five(Edits{{"", FifthBoard}});
    group::Outputs a, b;
    std::string error;
    ASSERT_TRUE(Generate(four, a, error)) << error;
    ASSERT_TRUE(Generate(five, b, error)) << error;
    // Each board line is one line of the head of both files, in the group file's order.
    EXPECT_NE(b.resultTexts.find("FormHeadLinesCount = 12;"), std::string::npos);
    EXPECT_NE(a.resultTexts.find("FormHeadLinesCount = 11;"), std::string::npos);
    EXPECT_NE(b.resultTexts.find("RequestHeadLinesCount = 19;"), std::string::npos);
    // "Fifth Row:" is 10 characters padded to 12, and the number 15 padded to 18 with a space
    // after it, hence the two gaps. It is found twice because the form's head and the request's
    // head each list the boards.
    EXPECT_EQ(Count(b.resultTexts, "\"Fifth Row:  +358-9-555-0105    [FHQ]\""), 2) << b.resultTexts;
    EXPECT_LT(b.resultTexts.find("Harbour:"), b.resultTexts.find("Fifth Row:"));
    EXPECT_NE(b.header.find("#define GROUP_BOARD_COUNT 5"), std::string::npos);
}

TEST(Groupc, RefusesANameTheMenuBarHasNoRoomFor) {
    Folder folder(Edits{{"name = \"SOLVERNAXiS\"", "name = \"The Long Name Crew\""}});
    group::Outputs out;
    std::string error;
    EXPECT_FALSE(Generate(folder, out, error));
    EXPECT_NE(error.find("has 18 characters; the menu bar and the intro's text line have room for 13"), std::string::npos)
        << error;
}

TEST(Groupc, ANameLongerThanOursReachesEveryText) {
    // Thirteen characters, the most the menu bar has room for, so this also holds the limit from
    // the accepted side. The texts below show the name both as written and in small letters.
    Folder folder(Edits{{"name = \"SOLVERNAXiS\"", "name = \"Long Name Crw\""}});
    group::Outputs out;
    std::string error;
    ASSERT_TRUE(Generate(folder, out, error)) << error;
    EXPECT_NE(out.resultTexts.find("Long Name Crw APPLY 1.0 by"), std::string::npos);
    EXPECT_NE(out.resultTexts.find("long name crw requester v1.00"), std::string::npos);
    EXPECT_NE(out.header.find("#define GROUP_NAME \"Long Name Crw\""), std::string::npos);
    EXPECT_NE(out.cmake.find("set(GROUP_NAME \"Long Name Crw\")"), std::string::npos);
}

TEST(Groupc, RefusesABoardWiderThanItsLine) {
    // The result files give a board's name and colon 12 columns, its number 18.
    for (auto [from, to] : {std::pair{"name = \"Harbour\"", "name = \"Harbour Lights\""},
                            std::pair{"number = \"+46-8-555-UNLISTED\"", "number = \"+46-8-555-0000-UNLISTED\""}}) {
        // "Harbour Lights:" needs 15 columns of 12, and the longer number 23 of 18. The number it
        // replaces is exactly 18 long and fits, so the limit itself is allowed.
        Folder folder(Edits{{from, to}});
        group::Outputs out;
        std::string error;
        EXPECT_FALSE(Generate(folder, out, error)) << to;
        EXPECT_NE(error.find("wider than"), std::string::npos) << error;
        EXPECT_NE(error.find("FormFile.txt"), std::string::npos) << error;
    }
}

TEST(Groupc, TheGroupsOwnTemplateReplacesOurs) {
    Folder folder;
    // The line {answers} parts the file: what stands before it is the head, here one line, and
    // what follows is the tail. Fields are filled in on both sides.
    folder.Write("texts/FormFile.txt", "{name} wants you\n{answers}\nbye {credits.year}\n");
    group::Outputs out;
    std::string error;
    ASSERT_TRUE(Generate(folder, out, error)) << error;
    EXPECT_NE(out.resultTexts.find("FormHeadLinesCount = 1;"), std::string::npos);
    EXPECT_NE(out.resultTexts.find("\"SOLVERNAXiS wants you\""), std::string::npos);
    EXPECT_NE(out.resultTexts.find("\"bye 1997\""), std::string::npos);
}

TEST(Groupc, RefusesTemplatesItCannotWrite) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // The five ways are no place for the answers, two places, an unknown field, a character the
    // code page lacks (the euro sign), and three start-up messages where four are wanted.
    for (const Case& c : {Case{"FormFile.txt", "no answers here\n", "no line {answers}"},
                          Case{"FormFile.txt", "{answers}\n{answers}\n", "{answers} twice"},
                          Case{"RequestFile.txt", "{answers}\n{nosuch}\n", "no field {nosuch}"},
                          Case{"RequestFile.txt", "price: 5 €\n{answers}\n", "not a code page 437 character"},
                          Case{"StartupMessages.txt", "one\ntwo\nthree\n", "expected the start-up check's 4"}}) {
        // A new folder each time round, so the template of one case is gone before the next and
        // cannot be what is refused there.
        Folder folder;
        folder.Write(std::string("texts/") + c.file, c.text);
        group::Outputs out;
        std::string error;
        EXPECT_FALSE(Generate(folder, out, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
}

TEST(Groupc, WritesEveryByteOfANameInCodePage437) {
    // After C++ and the group file have each taken their escapes, the name is Ñüx"s. The header
    // writes its special bytes as three octal digits: A5h is 245, 81h is 201 and the quote, 22h,
    // is 042. An octal escape ends after three digits, so the letter that follows cannot be read
    // as part of it.
    Folder folder(Edits{{"name = \"SOLVERNAXiS\"", "name = \"Ñüx\\\"s\""}});
    group::Outputs out;
    std::string error;
    ASSERT_TRUE(Generate(folder, out, error)) << error;
    // Ñ is A5h, ü 81h in code page 437; a quote and a question mark never stand bare.
    EXPECT_NE(out.header.find("#define GROUP_NAME \"\\245\\201x\\042s\""), std::string::npos) << out.header;
}

}  // namespace

namespace {

TEST(Groupc, TakesTheRowsOfTheGroupsOwnInfoPageAndSentScreen) {
    Folder folder;
    fs::create_directories(folder.dir / "screens");
    // The heading alone is enough: groupc takes the row count from it, and the header is written
    // although no cells follow.
    folder.Write("screens/InfoPage.screen", "screen InfoPage 70\n");
    group::Outputs out;
    std::string error;
    ASSERT_TRUE(Generate(folder, out, error)) << error;
    EXPECT_NE(out.header.find("#define INFO_PAGE_ROWS 70\n"), std::string::npos);
    // Ours where the group brings none.
    EXPECT_NE(out.header.find("#define SENT_SCREEN_ROWS 13\n"), std::string::npos);
}

TEST(Groupc, RefusesScreenRowsTheProgramsCannotShow) {
    // For each screen one count is too small and one too large, while the case above takes 70 and
    // 13. The last pair has a count in range but names another screen than its file does, which is
    // refused as well.
    for (auto [file, text] : {std::pair{"InfoPage", "screen InfoPage 25\n"}, std::pair{"InfoPage", "screen InfoPage 205\n"},
                              std::pair{"SentScreen", "screen SentScreen 9\n"}, std::pair{"SentScreen", "screen SentScreen 25\n"},
                              std::pair{"SentScreen", "screen InfoPage 14\n"}}) {
        Folder folder;
        fs::create_directories(folder.dir / "screens");
        folder.Write(std::string("screens/") + file + ".screen", text);
        group::Outputs out;
        std::string error;
        EXPECT_FALSE(Generate(folder, out, error)) << text;
        // The error has to name the file at fault, also where the heading inside it names a
        // different screen.
        EXPECT_NE(error.find(std::string(file) + ".screen"), std::string::npos) << error;
    }
}

TEST(Groupc, PlacesTheLettersByTheGlyphsWidths) {
    struct Case {
        const char* word;
        const char* widths;  // nullptr: ours
        const char* positions;
    };
    // A letter starts where the widths before it end, and one the widths file does not list is 30
    // wide. In MAXXA, M is unlisted, A is 10 and X is 20, giving 0, 30, 40, 60 and 80. The last
    // letter's own width does not show in the list.
    for (const Case& c : {Case{"Max", nullptr, "0, 30, 55"}, Case{"MAXXA", "X 20\nA 10 # narrow\n", "0, 30, 40, 60, 80"},
                          Case{"Q", "", "0"}}) {
        // The icon letters have to change along with the word, because the reader refuses an icon
        // letter that the word lacks. The word's first letter in upper case always qualifies.
        Folder folder(Edits{{"word = \"Solvernaxis\"", std::string("word = \"") + c.word + "\""},
                            {"apply = \"A\"", std::string("apply = \"") + char(toupper(c.word[0])) + "\""},
                            {"requester = \"R\"", std::string("requester = \"") + char(toupper(c.word[0])) + "\""}});
        // A null pointer writes no file, so our widths apply. An empty string does write one, and
        // that empty file then stands in place of ours.
        if (c.widths) {
            fs::create_directories(folder.dir / "glyphs");
            folder.Write("glyphs/widths.txt", c.widths);
        }
        group::Outputs out;
        std::string error;
        ASSERT_TRUE(Generate(folder, out, error)) << c.word << ": " << error;
        // The line break closes the list; without it the expected "0" would also match a list that
        // goes on, such as "0, 30, 55".
        EXPECT_NE(out.header.find(std::string("#define LOGO_LETTER_X ") + c.positions + "\n"), std::string::npos)
            << c.word << ": " << out.header;
        EXPECT_NE(out.header.find("#define LOGO_WORD_LENGTH " + std::to_string(strlen(c.word)) + "\n"),
                  std::string::npos);
    }
}

TEST(Groupc, RefusesAWordWiderThanTheIntrosScreen) {
    // Eleven letters of 30 pixels end at 330.
    Folder wide(Edits{{"word = \"Solvernaxis\"", "word = \"Solvernaxes\""}}), widths;
    fs::create_directories(wide.dir / "glyphs");
    // A file with only a comment lists no letter, so each takes the full 30 pixels. Our own
    // narrower widths would otherwise make the word shorter than the 330 expected below.
    wide.Write("glyphs/widths.txt", "# every letter whole\n");
    fs::create_directories(widths.dir / "glyphs");
    // One pixel more than a letter's full width of 30. The error must point to the line of the
    // widths file, not to the word.
    widths.Write("glyphs/widths.txt", "A 31\n");
    group::Outputs out;
    std::string error;
    EXPECT_FALSE(Generate(wide, out, error));
    EXPECT_NE(error.find("330 pixels wide"), std::string::npos) << error;
    EXPECT_FALSE(Generate(widths, out, error));
    EXPECT_NE(error.find("widths.txt line 1"), std::string::npos) << error;
}

}  // namespace
