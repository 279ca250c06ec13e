// Whole apply sessions on the emulated PC: the title and its menu bar, the role
// menu, the five forms, the file written on leaving the role menu, the farewell,
// and the exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "assets/menus.h"
#include "assets/role_fields.h"
#include "tests/apply/session.h"

namespace {

using session::AnswerLineCount;
using session::AnswerLines;

using session::ChangeFrames;
using session::Screen;
using session::Session;

// Which menu bar entry is highlighted (0: none), checking every entry's text.
int Highlighted(const Screen& s) {
    int lit = 0;
    for (int e = 0; e < TitleEntryCount; e++) {
        std::string text = MenuEntries[e].text;
        int column = MenuEntries[e].column;
        EXPECT_EQ(s.Text(column, MenuRow, int(text.size())), text);
        uint8_t attr = s.Attr(column, MenuRow);
        for (size_t i = 0; i < text.size(); i++) EXPECT_EQ(s.Attr(column + int(i), MenuRow), attr);
        if (attr == 0x70) lit = e + 1;
        else EXPECT_EQ(attr, 0x07);
    }
    return lit;
}

int RoleHighlighted(const Screen& s) {
    int lit = 0;
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(s.Text(RoleItems[i].column, RoleItems[i].row, int(strlen(RoleItems[i].text))), RoleItems[i].text);
        uint8_t attr = s.Attr(RoleItems[i].column, RoleItems[i].row);
        if (attr == 0x0F) lit = i + 1;
        else EXPECT_EQ(attr, 0x08) << RoleItems[i].text;
    }
    return lit;
}

// ---- the title -----------------------------------------------------------------

// Ctrl-Break is off in apply: it is one more key that changes nothing.
TEST(Title, LeftAndRightWrapAndOtherKeysChangeNothing) {
    Session s("title-wrap");
    auto start = s.Snap();
    s.Key("Left");
    auto left = s.Snap();
    s.Key("Right");
    auto right = s.Snap();
    s.Key("Right").Key("Right");
    auto third = s.Snap();
    s.Key("Right");
    auto wrapped = s.Snap();
    s.Key("Up").Key("Down").Key("x").Key("Home").Key("Space").Key("CtrlBreak");
    auto others = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(Highlighted(*start), 1);
    EXPECT_EQ(Highlighted(*left), 3);
    EXPECT_EQ(Highlighted(*right), 1);
    EXPECT_EQ(Highlighted(*third), 3);
    EXPECT_EQ(Highlighted(*wrapped), 1);
    EXPECT_EQ(Highlighted(*others), 1);
    // Nothing outside the bar area changed either (the bars move with the song).
    for (int row = 1; row <= 25; row++)
        for (int col = 1; col <= 80; col++)
            if (row < 9 || row > 24) {
                EXPECT_EQ(others->Attr(col, row), wrapped->Attr(col, row)) << col << "," << row;
            }
}

TEST(Title, EnterOnQuitEndsWithTheFarewellAndNoMessage) {
    Session s("quit-entry");
    s.Key("Left").Key("Enter").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    Screen end = Session::Final();
    EXPECT_EQ(end.Row(16), "");
    EXPECT_EQ(end.Row(17), "");
    EXPECT_EQ(host::Vga().cursorRow, 15);  // DOS goes on at (1, 16)
    EXPECT_EQ(host::Vga().cursorColumn, 0);
    EXPECT_EQ(host::Vga().cursorShape & 0x2000, 0);
}

TEST(Title, InfoComesBackWithInfoStillHighlighted) {
    Session s("info");
    s.Key("Enter").Wait(ChangeFrames).Hold("Esc", 10).Wait(ChangeFrames);
    auto back = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(Highlighted(*back), 1);
}

// ---- the typical application -------------------------------------------------------

TEST(Application, TypicalSessionWritesTheFileAndNamesIt) {
    Session s("typical");
    s.Key("Right").Key("Enter").Wait(ChangeFrames);
    auto menu = s.Snap();
    s.Key("Enter").Wait(ChangeFrames);
    auto form = s.Snap();
    s.Type("the tester").Key("Enter").Type("jo tester").Key("Enter").Type("19").Key("Enter");
    auto typed = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    auto menuAgain = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    auto title = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    Screen farewell = Session::Final();

    EXPECT_EQ(RoleHighlighted(*menu), 1);
    EXPECT_EQ(form->Text(15, 8, 24), std::string(24, '.')) << "a first opening shows only placeholders";
    EXPECT_EQ(typed->Text(15, 8, 12), "the tester..");
    EXPECT_EQ(typed->Attr(15, 8) & 0x0F, 7);
    EXPECT_EQ(RoleHighlighted(*menuAgain), 1);
    EXPECT_EQ(Highlighted(*title), 2);
    std::string message = "Now upload THE_TEST.FRM 2 one of our hq's!";
    EXPECT_EQ(farewell.Row(16), std::string(18, ' ') + message);
    EXPECT_EQ(farewell.Attr(19, 16), 0x07);
    EXPECT_EQ(host::Vga().cursorRow, 16);  // DOS goes on at (1, 17)
    EXPECT_EQ(host::Vga().dac[2][1], 42);  // colour 2 back to green

    std::vector<std::string> lines = AnswerLines(s.File("THE_TEST.FRM"));
    ASSERT_EQ(lines.size(), AnswerLineCount);
    EXPECT_EQ(lines[1], "Alias: the tester");
    EXPECT_EQ(lines[2], "Real Name: jo tester");
    EXPECT_EQ(lines[3], "Age: 19");
    EXPECT_EQ(lines[4], "Voice number: ");
}

// ---- one run after another -------------------------------------------------------

// A short application: the Coder form opened, one letter of an alias, out again.
struct ShortRun {
    std::shared_ptr<Screen> menu, form;
    Screen farewell;
    std::string file;
};
ShortRun RunShortApplication(const std::string& name) {
    Session s(name);
    s.Key("Right").Key("Enter").Wait(ChangeFrames);
    ShortRun r;
    r.menu = s.Snap();
    s.Key("Down").Key("Enter").Wait(ChangeFrames);
    r.form = s.Snap();
    s.Type("x").Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    r.farewell = Session::Final();
    r.file = s.File("X.FRM");
    return r;
}

// Whatever a run leaves behind (answers, the file's name, the selections, the
// editor's field, the song) the reset at the start puts back: the same short run
// looks and writes the same after a run that filled a form and left on item 3.
TEST(Application, ARunAfterAnotherStartsFromScratch) {
    ShortRun before = RunShortApplication("short-before");
    Session dirty("dirty");
    dirty.Key("Right").Key("Enter").Wait(ChangeFrames).Key("Enter").Wait(ChangeFrames);
    dirty.Type("left").Key("Enter").Type("behind").Key("Enter").Key("Down");
    dirty.Key("Esc").Wait(ChangeFrames).Key("Down", 2).Key("Esc").Wait(ChangeFrames).Key("Left");
    dirty.Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(dirty.Run(), 0);
    ASSERT_EQ(AnswerLines(dirty.File("LEFT.FRM")).size(), AnswerLineCount);
    ShortRun after = RunShortApplication("short-after");

    EXPECT_EQ(after.menu->bytes, before.menu->bytes);
    EXPECT_EQ(after.form->bytes, before.form->bytes) << "the form shows only its placeholders again";
    EXPECT_EQ(after.farewell.bytes, before.farewell.bytes);
    EXPECT_EQ(after.file, before.file);
    EXPECT_EQ(AnswerLines(after.file)[2], "Real Name: ");
}

// ---- every form to its end -------------------------------------------------------

// The value typed into field n of a role: short, and telling where it belongs.
std::string Value(int role, int n) {
    std::string v = std::string(1, char('a' + role)) + std::to_string(n);
    return v.substr(0, RoleFieldAt(uint8_t(role), uint8_t(n)).maxLength);
}

TEST(Application, EveryFormFilledThroughEnterToItsEnd) {
    Session s("all-roles");
    s.Key("Right").Key("Enter").Wait(ChangeFrames);
    std::vector<std::shared_ptr<Screen>> opened, menus;
    for (int role = Artist; role <= HqDistro; role++) {
        s.Key("Enter").Wait(ChangeFrames);
        opened.push_back(s.Snap());
        for (int n = 1; n <= RoleForms[role].fieldCount; n++) {
            if (role == Artist || n > GeneralFieldCount) s.Type(role == Artist && n == 1 ? "ace" : Value(role, n));
            s.Key("Enter").Wait(2);
        }
        s.Wait(ChangeFrames);
        menus.push_back(s.Snap());
        s.Key("Down");
    }
    s.Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);

    for (int role = Artist; role <= HqDistro; role++) {
        EXPECT_EQ(RoleHighlighted(*menus[role - 1]), role) << "the form's role stays highlighted";
        // The alias typed in the first form shows in every later one.
        if (role > Artist) {
            EXPECT_EQ(opened[role - 1]->Text(15, 8, 4), "ace.") << RoleForms[role].name;
            EXPECT_EQ(opened[role - 1]->Attr(15, 8), 0x07);
        }
    }
    std::vector<std::string> lines = AnswerLines(s.File("ACE.FRM"));
    ASSERT_EQ(lines.size(), AnswerLineCount);
    EXPECT_EQ(lines[1], "Alias: ace");
    EXPECT_EQ(lines[2], "Real Name: " + Value(Artist, 2));
    EXPECT_EQ(lines[7], "Months in Scene: " + Value(Artist, 7));
    // Each role section, in the file's order, with the field that feeds each line
    // of the answer table (counted from its first line, 1).
    struct LineOf {
        int line, role, field;
        const char *label, *tail;
    };
    const LineOf expected[] = {
        {11, Artist, 8, "Ans/Asc/Vga: ", ""},     {12, Artist, 9, "Rate: ", "/10"},
        {13, Artist, 10, "Style: ", ""},          {14, Artist, 11, "Impress us: ", ""},
        {15, Artist, 12, "", ""},                 {16, Artist, 13, "", ""},
        {19, Coder, 8, "Exe/ppe/ra/mag: ", ""},   {20, Coder, 9, "Rate: ", "/10"},
        {21, Coder, 10, "Language: ", ""},        {24, Coder, 13, "", ""},
        {27, Composer, 8, "XM/IT/S3M/HSC: ", ""}, {28, Composer, 9, "Rate: ", "/10"},
        {29, Composer, 10, "Style: ", ""},        {32, Composer, 13, "", ""},
        {35, Courier, 8, "Trades: ", ""},         {36, Courier, 9, "Rate: ", "/10"},
        {37, Courier, 10, "Favorite BBS: ", ""},  {40, Courier, 13, "", ""},
        {43, HqDistro, 8, "BBS Name: ", ""},      {44, HqDistro, 9, "BBS Number: ", ""},
        {45, HqDistro, 16, "0-", " Day Import"},  {46, HqDistro, 17, "Rate: ", "/10"},
        {47, HqDistro, 10, "Online Times: ", ""}, {48, HqDistro, 11, "Modem Speed: ", ""},
        {49, HqDistro, 12, "Disk Space: ", ""},   {50, HqDistro, 13, "Impress us: ", ""},
        {51, HqDistro, 14, "", ""},               {52, HqDistro, 15, "", ""},
    };
    for (const LineOf& e : expected)
        EXPECT_EQ(lines[e.line - 1], e.label + Value(e.role, e.field) + e.tail) << "answer line " << e.line;
}

// ---- the role menu ---------------------------------------------------------------

TEST(RoleMenu, QuitAndEscBothGoBackToTheTitle) {
    Session s("quit-vs-esc");
    s.Key("Right").Key("Enter").Wait(ChangeFrames);
    s.Key("Up");
    auto onQuit = s.Snap();
    s.Key("Down");
    auto wrapped = s.Snap();
    s.Key("Left").Key("Enter").Wait(ChangeFrames);
    auto titleAfterQuit = s.Snap();
    s.Key("Enter").Wait(ChangeFrames);
    auto reentered = s.Snap();
    s.Key("Right").Key("Right");
    auto moved = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    auto titleAfterEsc = s.Snap();
    s.Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(RoleHighlighted(*onQuit), 6);
    EXPECT_EQ(RoleHighlighted(*wrapped), 1);
    EXPECT_EQ(Highlighted(*titleAfterQuit), 2);
    EXPECT_EQ(RoleHighlighted(*reentered), 1) << "entering always highlights Artist";
    EXPECT_EQ(RoleHighlighted(*moved), 3);
    EXPECT_EQ(Highlighted(*titleAfterEsc), 2);
    EXPECT_EQ(s.File("X.FRM"), "<missing>");
}

// ---- mends -----------------------------------------------------------------------

// A read-only file in the way: the farewell must not ask for an upload.
TEST(Farewell, FileThatCouldNotBeCreatedIsNamedAsSuch) {
    Session s("read-only");
    ASSERT_EQ(std::system(("touch '" + s.Dir() + "/MR_X.FRM' && chmod 444 '" + s.Dir() + "/MR_X.FRM'").c_str()), 0);
    s.Key("Right").Key("Enter").Wait(ChangeFrames).Key("Enter").Wait(ChangeFrames);
    s.Type("mr x").Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames);
    int code = s.Run();
    Screen end = Session::Final();
    EXPECT_EQ(code, 5) << "access denied";
    std::string message = "Could not write MR_X.FRM!";
    EXPECT_EQ(end.Row(16), std::string((80 - message.size()) / 2 - 1, ' ') + message);
    EXPECT_EQ(s.File("MR_X.FRM"), "");
}

// A full disk after the file was created: the report stands on a plain text
// screen with the default palette and the cursor, and the song is silent.
TEST(ApplicationFile, FullDiskEndsWithTheIoErrorReport) {
    Session s("disk-full");
    s.DiskFree(100);
    s.Key("Right").Key("Enter").Wait(ChangeFrames).Key("Enter").Wait(ChangeFrames);
    s.Type("ace").Key("Esc").Wait(ChangeFrames).Key("Esc").Wait(ChangeFrames);
    EXPECT_EQ(s.Run(), 101);
    Screen end = Session::Final();
    bool reported = false;
    for (int row = 1; row <= 25; row++) reported |= end.Row(row).rfind("I/O error 101", 0) == 0;
    EXPECT_TRUE(reported);
    const host::VgaState& vga = host::Vga();
    EXPECT_EQ(vga.mode, 3);
    EXPECT_EQ(vga.cursorShape & 0x2000, 0) << "cursor visible";
    EXPECT_EQ(host::StartAddress(), 0);
    const uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    const int entry[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(vga.dac[entry[c]][k], ega[c][k]) << "colour " << c;
    uint8_t keyOn[9] = {};
    for (const host::OplWrite& w : host::OplWrites())
        if (w.reg >= 0xB0 && w.reg <= 0xB8) keyOn[w.reg - 0xB0] = w.value & 0x20;
    for (int ch = 0; ch < 9; ch++) EXPECT_EQ(keyOn[ch], 0) << "channel " << ch + 1 << " still sounds";
    size_t writes = host::OplWrites().size();
    host::AdvanceTicks(20);
    EXPECT_EQ(host::OplWrites().size(), writes) << "the timer hook outlived the program";
    EXPECT_EQ(s.File("ACE.FRM").size(), 100u);
}

// ---- the host program with a key script ------------------------------------------

namespace headless {

struct Outcome {
    int exitCode;
    std::vector<uint8_t> screen;
    std::string dir;
};

Outcome RunScript(const std::string& name, const std::string& script) {
    Outcome run;
    run.dir = std::string(BUILD_DIR) + "/test-out/apply-headless-" + name;
    std::string screen = run.dir + "/../apply-headless-" + name + ".screen";
    std::string cmd = "rm -rf '" + run.dir + "' && mkdir -p '" + run.dir + "' && '" + BUILD_DIR +
                      "/apply' --headless --keys '" + script + "' --max-frames 20000 --dir '" + run.dir +
                      "' --screen '" + screen + "'";
    int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(screen, std::ios::binary);
    run.screen.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// DEL (Ctrl+Backspace on a real PC; the script types it by Alt and the keypad)
// stands in the answer as typed but becomes "_" in the file's name, as the codes
// below 20h do; a high code-page-437 letter stays in both.
TEST(HeadlessRunner, DelInTheAliasBecomesAnUnderscoreInTheFileName) {
    // In a fresh build this case may be the first to use test-out/.
    std::filesystem::create_directories(std::string(BUILD_DIR) + "/test-out");
    std::string script = std::string(BUILD_DIR) + "/test-out/apply-del-alias.keys";
    ASSERT_TRUE(std::ofstream(script) << "hold Esc 200\nwait 200\nkey Right\nkey Enter\nwait 200\nkey Enter\n"
                                         "wait 200\ntype a\x7F" "b\x84\nkey Esc\nwait 200\nkey Esc\nwait 200\n"
                                         "key Esc\nwait 300\n")
        << script;
    Outcome run = RunScript("del-alias", script);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.screen.size(), 4000u);
    EXPECT_EQ(Screen{run.screen}.Row(16), std::string(20, ' ') + "Now upload A_B\x84.FRM 2 one of our hq's!");
    std::ifstream in(run.dir + "/A_B\x84.FRM", std::ios::binary);
    std::vector<std::string> lines = AnswerLines(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(lines.size(), AnswerLineCount);
    EXPECT_EQ(lines[1], "Alias: a\x7F" "b\x84");
}

TEST(HeadlessRunner, TypicalKeyScript) {
    Outcome run = RunScript("typical", std::string(SOURCE_DIR) + "/tests/apply/scripts/typical.keys");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.screen.size(), 4000u);
    Screen s{run.screen};
    EXPECT_EQ(s.Row(16), std::string(18, ' ') + "Now upload THE_TEST.FRM 2 one of our hq's!");
    std::ifstream in(run.dir + "/THE_TEST.FRM", std::ios::binary);
    std::vector<std::string> lines = AnswerLines(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(lines.size(), AnswerLineCount);
    EXPECT_EQ(lines[1], "Alias: the tester");
    EXPECT_EQ(lines[3], "Age: 19");
    EXPECT_EQ(lines[4], "Voice number: ");
    EXPECT_EQ(lines[5], "Groups in: none");
    EXPECT_EQ(lines[6], "Earlier Experience: lots of ansis");
    EXPECT_EQ(lines[7], "Months in Scene: 12");
    EXPECT_EQ(lines[10], "Ans/Asc/Vga: ans");
    EXPECT_EQ(lines[11], "Rate: 9/10");
    EXPECT_EQ(lines[12], "Style: dark");
    EXPECT_EQ(lines[13], "Impress us: my art");
}

}  // namespace headless
}  // namespace
