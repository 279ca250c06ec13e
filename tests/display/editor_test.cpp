// The field line editor on the emulated PC, as a table of key sequences: what the
// stored text, the field's cells, the cursor and CurrentField are afterwards. Every
// case runs with the settings of both programs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "apply/role_form.h"
#include "display/editor.h"
#include "platform/console.h"
#include "frontends/common/key_names.h"
#include "platform/host/machine.h"
#include "platform/text.h"
#include "assets/request_fields.h"
#include "requester/request_answers.h"
#include "requester/request_form.h"

namespace {

const uint8_t Column = 10;
const uint8_t Row = 5;
// Where EditColour differs from this, a cell with initial text passes only if the editor writes it
// again on entry.
const uint8_t ArtAttr = 0x0C;  // where the form art had other colours

struct Settings {
    const char* name;
    const EditorVariant* variant;
};
const Settings BothVariants[] = {{"apply", &ApplyEditorVariant}, {"requester", &RequesterEditorVariant}};

// cursor counts from 0 at the first cell and may equal maxLength: behind a full field of 4 it is
// 4, the column just right of the field. fieldAfter may be fieldCount + 1, which Enter on the last
// field gives.
struct Case {
    const char* name;
    uint8_t maxLength;
    std::string initial;
    uint8_t fieldCount, field;
    std::vector<std::string> keys;
    std::string text;   // stored afterwards
    std::string cells;  // the field's cells afterwards; '.' is a placeholder
    uint8_t cursor;     // cursor column - Column
    bool escaped;
    uint8_t fieldAfter;
};

// In the full-field case x is refused at 4 of 4, Backspace leaves abc, the next x makes abcx and y
// is refused again. In the insert case two Lefts take the cursor from 3 to 1, so x lands behind a
// and the cursor ends at 2. Each list ends in Esc, Enter, Up or Down, the keys on which the editor
// returns.
const Case Cases[] = {
    {"EmptyFieldIgnoresMovesAndRemovals", 4, "", 13, 3,
     {"Home", "End", "Left", "Right", "Del", "Backspace", "Esc"}, "", "....", 0, true, 3},
    {"TextOnEntryIsWrittenAgainAndCursorFollowsIt", 5, "abc", 13, 3, {"Esc"}, "abc", "abc..", 3, true, 3},
    {"FullFieldTakesNoMoreUntilOneIsRemoved", 4, "abcd", 13, 3, {"x", "Backspace", "x", "y", "Esc"},
     "abcx", "abcx", 4, true, 3},
    {"TypingInsideInsertsAndPushesTheRest", 6, "abc", 13, 3, {"Left", "Left", "x", "Esc"},
     "axbc", "axbc..", 2, true, 3},
    {"BackspaceAtTheEndEmptiesTheLastCell", 5, "abc", 13, 3, {"Backspace", "Esc"}, "ab", "ab...", 2, true, 3},
    {"BackspaceOnTheSecondRemovesTheFirst", 5, "abc", 13, 3, {"Home", "Right", "Backspace", "Esc"},
     "bc", "bc...", 0, true, 3},
    {"DeleteOnTheSecondRemovesIt", 5, "abc", 13, 3, {"Home", "Right", "Del", "Esc"}, "ac", "ac...", 1, true, 3},
    {"BackspaceAtTheStartAndDeleteAtTheEndChangeNothing", 4, "ab", 13, 3, {"Del", "Home", "Backspace", "Esc"},
     "ab", "ab..", 0, true, 3},
    {"LeftAtTheStartAndRightAtTheEndStay", 5, "ab", 13, 3, {"Right", "c", "Home", "Left", "x", "Esc"},
     "xabc", "xabc.", 1, true, 3},
    {"EndGoesBehindTheText", 5, "abc", 13, 3, {"Home", "End", "d", "Esc"}, "abcd", "abcd.", 4, true, 3},
    {"EnterOnTheLastFieldPassesIt", 4, "", 13, 13, {"Enter"}, "", "....", 0, false, 14},
    {"EnterMovesOn", 4, "", 17, 7, {"Enter"}, "", "....", 0, false, 8},
    {"UpOnTheFirstGoesToTheLast", 4, "", 17, 1, {"Up"}, "", "....", 0, false, 17},
    {"DownOnTheLastGoesToTheFirst", 4, "", 13, 13, {"Down"}, "", "....", 0, false, 1},
    {"UpAndDownInside", 4, "", 13, 5, {"Up"}, "", "....", 0, false, 4},
    {"DownInside", 4, "", 13, 5, {"Down"}, "", "....", 0, false, 6},
    {"EscKeepsWhatWasTyped", 4, "", 13, 2, {"h", "i", "Esc"}, "hi", "hi..", 2, true, 2},
    {"ChangesStayWhenLeavingByEnter", 4, "ab", 13, 2, {"Backspace", "Enter"}, "a", "a...", 1, false, 3},
    {"TabIsStoredAndWrittenLikeALetter", 4, "a", 13, 2, {"Tab", "Esc"}, "a\t", "a\t..", 2, true, 2},
};

class Editor : public ::testing::TestWithParam<std::tuple<Settings, Case>> {};

void Press(const std::string& key) {
    frontend::KeyDown(key);
    frontend::KeyUp(key);
}

TEST_P(Editor, Keys) {
    auto [settings, c] = GetParam();
    const EditorVariant& v = *settings.variant;
    host::MachineOptions options;
    static const uint8_t block[16] = {};
    host::Reset(options, block, sizeof block);
    con::Init();
    con::SetTextAttr(0x07);

    uint8_t* tm = host::TextMemory();
    // Columns and rows count from 1 and a cell is two bytes, character then attribute, so column
    // 10 of row 5 is at byte (4 * 80 + 9) * 2 = 658.
    auto cell = [&](int col) -> uint8_t* { return tm + ((Row - 1) * 80 + (col - 1)) * 2; };
    // The brackets are guards, compared again at the end: an insert or a clearing that runs one
    // cell too far to either side would overwrite one.
    cell(Column - 1)[0] = '[';
    cell(Column + c.maxLength)[0] = ']';
    for (int i = 0; i < c.maxLength; i++) {
        cell(Column + i)[0] = i < int(c.initial.size()) ? uint8_t(c.initial[i]) : v.PlaceholderChar;
        cell(Column + i)[1] = i < int(c.initial.size()) ? ArtAttr : v.PlaceholderColour;
    }
    Text<81> text{};
    text.length = uint8_t(c.initial.size());
    for (size_t i = 0; i < c.initial.size(); i++) text.chars[i] = c.initial[i];

    // A sixteenth key would be lost, and it could be the one that makes the editor return, so the
    // case stops before pressing.
    ASSERT_LE(c.keys.size(), 15u) << "the BIOS buffer holds 15 keys";
    // The keys go in before the call because the editor keeps control until a leaving key, and
    // nothing else here would supply one.
    for (const std::string& k : c.keys) Press(k);
    CurrentField = c.field;
    // The same string serves both string arguments, so the initial text and the result share one
    // buffer. CurrentField carries the field number in and out.
    bool escaped = FieldLineEditor(v, Column, Row, c.maxLength, text.Raw(), c.fieldCount, text.Raw());

    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(CurrentField, c.fieldAfter);
    EXPECT_EQ(std::string(text.chars, text.length), c.text);
    for (int i = 0; i < c.maxLength; i++) {
        bool placeholder = c.cells[i] == '.';
        EXPECT_EQ(cell(Column + i)[0], placeholder ? v.PlaceholderChar : uint8_t(c.cells[i])) << "cell " << i;
        // Only the low four bits, the foreground colour, are compared; the background is left
        // open.
        EXPECT_EQ(cell(Column + i)[1] & 0x0F, placeholder ? v.PlaceholderColour : v.EditColour) << "cell " << i;
    }
    EXPECT_EQ(cell(Column - 1)[0], '[');
    EXPECT_EQ(cell(Column + c.maxLength)[0], ']');
    EXPECT_EQ(con::WhereX(), Column + c.cursor);
    EXPECT_EQ(con::WhereY(), Row);
    EXPECT_FALSE(con::KeyPressed()) << "every key was taken";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Settings, Case>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Editor,
                         ::testing::Combine(::testing::ValuesIn(BothVariants), ::testing::ValuesIn(Cases)), CaseName);

// The requester's Up passes over field 13 while "something else" is off.
struct Move {
    uint8_t wants, from;
    const char* key;
    uint8_t to;
};
// Only Up skips: with the answer 0, Up from 14 lands on 12, yet Down from 12 still stops at 13.
// The ends wrap between 1 and 25, while Enter on 25 goes to 26, one past the last field.
const Move RequesterMoves[] = {
    {0, 14, "Up", 12}, {1, 14, "Up", 13}, {0, 12, "Down", 13}, {1, 12, "Down", 13},
    {0, 1, "Up", 25},  {0, 25, "Down", 1}, {0, 25, "Enter", 26}, {0, 13, "Up", 12},
};

TEST(RequesterEditor, UpDownAndEnter) {
    for (const Move& m : RequesterMoves) {
        host::MachineOptions options;
        static const uint8_t block[16] = {};
        host::Reset(options, block, sizeof block);
        con::Init();
        Text<81> text{};
        RequestAnswers.WantsSomethingElse = m.wants;
        CurrentField = m.from;
        Press(m.key);
        EXPECT_FALSE(FieldLineEditor(RequesterEditorVariant, Column, Row, 4, text.Raw(), RequestFieldCount, text.Raw()));
        EXPECT_EQ(CurrentField, m.to) << m.key << " from " << int(m.from) << " wants " << int(m.wants);
    }
    // The answers are a global that outlives this test, so the value is cleared for tests that run
    // later in the same process.
    RequestAnswers.WantsSomethingElse = 0;
}

// The cursor is made visible on entry and left so; the editor does not hide it.
TEST(EditorCursor, IsShownOnEntry) {
    host::MachineOptions options;
    static const uint8_t block[16] = {};
    host::Reset(options, block, sizeof block);
    con::Init();
    Text<81> text{};
    // Set after con::Init, so that the hidden state is what the editor meets. 0x2000 is bit 5 of
    // the cursor's start byte, which turns the cursor off.
    host::Vga().cursorShape = 0x2000;
    Press("Esc");
    FieldLineEditor(ApplyEditorVariant, Column, Row, 4, text.Raw(), 13, text.Raw());
    EXPECT_EQ(host::Vga().cursorShape & 0x2000, 0);
}

// A key that comes while the editor polls is taken as well as one already waiting.
TEST(EditorKeys, ArriveWhileItPolls) {
    host::MachineOptions options;
    static const uint8_t block[16] = {};
    host::Reset(options, block, sizeof block);
    con::Init();
    Text<81> text{};
    uint64_t frame = host::RetraceCount();
    // The buffer is empty when the editor starts: z comes three retraces from now and Enter five,
    // from callbacks that run while the editor waits.
    host::At(frame + 3, [] { Press("z"); });
    host::At(frame + 5, [] { Press("Enter"); });
    CurrentField = 1;
    EXPECT_FALSE(FieldLineEditor(ApplyEditorVariant, Column, Row, 4, text.Raw(), 13, text.Raw()));
    EXPECT_EQ(std::string(text.chars, text.length), "z");
    EXPECT_EQ(CurrentField, 2);
}

}  // namespace
