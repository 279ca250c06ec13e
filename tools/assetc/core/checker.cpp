#include "tools/assetc/core/checker.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include "assets/layout.h"
#include "assets/menus.h"
#include "assets/request_fields.h"
#include "assets/role_fields.h"
#include "tools/assetc/core/boards.h"
#include "tools/assetc/core/catalog.h"

namespace assetc {

namespace {

struct Checker {
    std::vector<std::string> messages;

    static std::string Cell(uint8_t ch, uint8_t attr) {
        char s[48];
        if (ch >= 0x20 && ch < 0x7F)
            snprintf(s, sizeof s, "'%c' (%02Xh) in %02Xh", ch, ch, attr);
        else
            snprintf(s, sizeof s, "%02Xh in %02Xh", ch, attr);
        return s;
    }
    void Report(const Image& image, int row, int column, const std::string& what) {
        messages.push_back(image.name + " row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                           what + ", found " + Cell(image.Char(row, column), image.Attr(row, column)));
    }
    // One cell must hold exactly this character in this colour.
    void Expect(const Image& image, int row, int column, uint8_t ch, uint8_t attr, const std::string& what) {
        if (image.Char(row, column) != ch || image.Attr(row, column) != attr)
            Report(image, row, column, "expected " + what + " " + Cell(ch, attr));
    }
    void ExpectText(const Image& image, int row, int column, const char* text, uint8_t attr, const std::string& what) {
        for (int i = 0; text[i]; ++i) Expect(image, row, column + i, uint8_t(text[i]), attr, what);
    }
    // A text the programs write over the art, checked whole: one message for the
    // run of cells, with what the art holds there.
    void ExpectTextRun(const Image& image, int row, int column, const char* text, uint8_t attr, const std::string& what) {
        int length = int(strlen(text));
        bool chars = true, colours = true;
        std::string found;
        for (int i = 0; i < length; ++i) {
            uint8_t ch = image.Char(row, column + i);
            chars &= ch == uint8_t(text[i]);
            colours &= image.Attr(row, column + i) == attr;
            found += ch >= 0x20 && ch < 0x7F ? char(ch) : '?';
        }
        if (chars && colours) return;
        char colour[8];
        snprintf(colour, sizeof colour, "%02Xh", attr);
        messages.push_back(image.name + " row " + std::to_string(row) + " columns " + std::to_string(column) + "-" +
                           std::to_string(column + length - 1) + ": expected " + what + " \"" + text + "\" in " +
                           colour + ", found " + (chars ? "it in other colours" : "\"" + found + "\""));
    }
    void ExpectBlank(const Image& image, int row, int column, const std::string& what) {
        if (!IsBlankCell(image.Char(row, column), image.Attr(row, column)))
            Report(image, row, column, "expected a blank cell (" + what + ")");
    }
    void ExpectBlankRow(const Image& image, int row, const std::string& what) {
        for (int c = 1; c <= Columns; ++c) ExpectBlank(image, row, c, what);
    }
};

// The level bars: nine bands of seven columns, centred on every eighth column,
// over rows 9 to 24 of the title.
const int BarCount = 9, BarTop = 9, BarBottom = 24;
int BarAt(int row, int column) {
    if (row < BarTop || row > BarBottom) return 0;
    for (int bar = 1; bar <= BarCount; ++bar)
        if (column >= 8 * bar - 3 && column <= 8 * bar + 3) return bar;
    return 0;
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }
std::string N(int n) { return std::to_string(n); }
std::string Span(int from, int to) { return from == to ? N(from) : N(from) + "-" + N(to); }
const Image& Screen(const Assets& a, const char* name) { return a.screens.at(name); }

struct Context {
    const Assets& assets;
    std::string releaseDir;
};

// ---- every screen ----

std::string SizesWords() {
    std::string s = "every screen the programs carry is there with the rows layout.h gives it (";
    for (int i = 0; i < ScreenSlotCount; ++i) s += std::string(i ? ", " : "") + ScreenSlots[i].name + " " + N(ScreenSlots[i].rows);
    return s + ")";
}
void Sizes(Checker& k, const Context& x) {
    for (int i = 0; i < ScreenSlotCount; ++i) {
        auto it = x.assets.screens.find(ScreenSlots[i].name);
        if (it == x.assets.screens.end())
            k.messages.push_back(std::string(ScreenSlots[i].name) + ": missing");
        else if (it->second.rows != ScreenSlots[i].rows ||
                 it->second.bytes.size() != size_t(ScreenSlots[i].rows) * RowBytes)
            k.messages.push_back(it->first + ": " + N(it->second.rows) + " rows, expected " + N(ScreenSlots[i].rows));
    }
}

std::string NoBlinkWords() { return "every screen: no colour has its top bit (80h), which the text mode shows blinking"; }
void NoBlink(Checker& k, const Context& x) {
    for (auto& [name, image] : x.assets.screens)
        for (int r = 1; r <= image.rows; ++r)
            for (int c = 1; c <= Columns; ++c)
                if (image.Attr(r, c) & 0x80) k.Report(image, r, c, "blink bit set");
}

// ---- apply's title ----

std::string TitleMenuWords() {
    std::string s = "TitleScreen row " + N(MenuRow) + ": the menu texts apply writes over, in light grey (07h), ";
    for (int i = 0; i < TitleEntryCount; ++i)
        s += std::string(i ? ", " : "") + Quoted(MenuEntries[i].text) + " at column " + N(MenuEntries[i].column);
    return s + ", each after a dark grey │ (B3h in 08h), and one more │ at column " + N(Columns);
}
void TitleMenu(Checker& k, const Context& x) {
    const Image& t = Screen(x.assets, "TitleScreen");
    for (const MenuEntry& e : MenuEntries) {
        k.Expect(t, MenuRow, e.column - 1, 0xB3, 0x08, "menu separator");
        k.ExpectTextRun(t, MenuRow, e.column, e.text, 0x07, "the menu text");
    }
    k.Expect(t, MenuRow, Columns, 0xB3, 0x08, "menu separator");
}

std::string TitleBarsWords() {
    std::string s = "TitleScreen rows " + Span(BarTop, BarBottom) + ", the level bars' columns ";
    for (int bar = 1; bar <= BarCount; ++bar) s += std::string(bar > 1 ? ", " : "") + Span(8 * bar - 3, 8 * bar + 3);
    return s + ": black backgrounds, for a bar lights a cell only there";
}
void TitleBars(Checker& k, const Context& x) {
    const Image& t = Screen(x.assets, "TitleScreen");
    for (int r = BarTop; r <= BarBottom; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (BarAt(r, c) && (t.Attr(r, c) & 0x70))
                k.Report(t, r, c, "level bar " + N(BarAt(r, c)) + " needs a black background");
}

std::string TitleBlankWords() { return "TitleScreen rows 1 and 22-24: blank (a space or 00h in 07h)"; }
void TitleBlank(Checker& k, const Context& x) {
    const Image& t = Screen(x.assets, "TitleScreen");
    k.ExpectBlankRow(t, 1, "blank row");
    for (int r = 22; r <= 24; ++r) k.ExpectBlankRow(t, r, "blank row");
}

std::string TitleLineWords() {
    return "TitleScreen row 21: the one-line title, in dark grey (08h, or 02h, which apply shows dark grey) on black";
}
void TitleLine(Checker& k, const Context& x) {
    const Image& t = Screen(x.assets, "TitleScreen");
    bool any = false;
    for (int c = 1; c <= Columns; ++c) {
        uint8_t ch = t.Char(21, c), attr = t.Attr(21, c);
        if (ch == 0x00 || ch == 0x20 || ch == 0xFF) continue;
        any = true;
        if ((attr & 0x0F) != 0x08 && (attr & 0x0F) != 0x02) k.Report(t, 21, c, "title line must be dark grey");
        if (attr & 0x70) k.Report(t, 21, c, "title line must be on black");
    }
    if (!any) k.messages.push_back("TitleScreen row 21: the one-line title is missing");
}

// ---- the info page ----

const char* const PagerKeys[] = {"\x18", "\x19", "PgUp", "PgDn", "Home", "End"};
std::string InfoHelpWords() { return "InfoPage row 1, the pager's help line: it names ↑, ↓, PgUp, PgDn, Home and End"; }
void InfoHelp(Checker& k, const Context& x) {
    const Image& p = Screen(x.assets, "InfoPage");
    std::string help;
    for (int c = 1; c <= Columns; ++c) help += char(p.Char(1, c));
    for (const char* key : PagerKeys)
        if (help.find(key) == std::string::npos)
            k.messages.push_back(std::string("InfoPage row 1: the help line does not name ") +
                                 (key[0] == 0x18 ? "Up (18h)" : key[0] == 0x19 ? "Down (19h)" : key));
}

std::string InfoLastRowWords() { return "InfoPage row " + N(FindSlot("InfoPage")->rows) + ", the last: blank"; }
void InfoLastRow(Checker& k, const Context& x) {
    const Image& p = Screen(x.assets, "InfoPage");
    k.ExpectBlankRow(p, p.rows, "last row of the page");
}

// ---- the role menu and the forms ----

std::string RoleItemsWords() {
    std::string s = "RoleMenuScreen: blank under the items apply writes, ";
    for (int i = 0; i < RoleItemCount; ++i)
        s += std::string(i ? ", " : "") + Quoted(RoleItems[i].text) + " on row " + N(RoleItems[i].row) + " columns " +
             Span(RoleItems[i].column, RoleItems[i].column + int(strlen(RoleItems[i].text)) - 1);
    return s + "; and row 24 blank";
}
void RoleItems_(Checker& k, const Context& x) {
    const Image& m = Screen(x.assets, "RoleMenuScreen");
    for (const RoleItem& item : RoleItems)
        for (int i = 0; item.text[i]; ++i)
            k.ExpectBlank(m, item.row, item.column + i, std::string("under the item \"") + item.text + "\"");
    k.ExpectBlankRow(m, 24, "blank row");
}

std::string RoleBoxesWords() {
    return "each role form: every field's box where assets/role_fields.cpp puts it, '[', a '.' for each character "
           "the field holds and ']', all dark grey (08h), with \"/10\" in light grey between the rating's box and "
           "its ']' (row " + N(RatingFieldRow) + " column " + N(RatingFieldColumn) + ")";
}
void RoleBoxes(Checker& k, const Context& x) {
    for (int role = Artist; role <= HqDistro; ++role) {
        const Image& f = Screen(x.assets, ApplyScreenAt(RoleForms[role].screen));
        const RoleForm& form = RoleForms[role];
        for (int n = 1; n <= form.fieldCount; ++n) {
            const RoleField& field = RoleFieldAt(uint8_t(role), uint8_t(n));
            std::string what = "field " + N(n) + " box";
            k.Expect(f, field.row, field.column - 1, '[', 0x08, what);
            for (int i = 0; i < field.maxLength; ++i) k.Expect(f, field.row, field.column + i, '.', 0x08, what);
            int after = field.column + field.maxLength;
            if (field.column == RatingFieldColumn && field.row == RatingFieldRow && field.maxLength == 2) {
                k.ExpectText(f, field.row, after, "/10", 0x07, what);
                after += 3;
            }
            k.Expect(f, field.row, after, ']', 0x08, what);
        }
    }
}

// ---- the requester ----

std::string HeaderEdgesWords() {
    return "HeaderStrip rows 1 and 3, and columns 1 and 80 of row 2: the frame around the question row, drawn in "
           "dark grey (foreground 8)";
}
void HeaderEdges(Checker& k, const Context& x) {
    const Image& h = Screen(x.assets, "HeaderStrip");
    for (int c = 1; c <= Columns; ++c)
        for (int r : {1, 3})
            if (IsBlankCell(h.Char(r, c), h.Attr(r, c)) || (h.Attr(r, c) & 0x0F) != 0x08)
                k.Report(h, r, c, "expected the frame edge in dark grey");
    for (int c : {1, 80})
        if (IsBlankCell(h.Char(2, c), h.Attr(2, c)) || (h.Attr(2, c) & 0x0F) != 0x08)
            k.Report(h, 2, c, "expected the frame side in dark grey");
}

std::string HeaderQuestionWords() { return "HeaderStrip row 2 columns 2-79: blank, the requester writes its questions there"; }
void HeaderQuestion(Checker& k, const Context& x) {
    const Image& h = Screen(x.assets, "HeaderStrip");
    for (int c = 2; c <= 79; ++c) k.ExpectBlank(h, 2, c, "question row");
}

std::string RequestBoxesWords() {
    return "RequestFormScreen: every field's box where assets/request_fields.cpp puts it, " + N(FormRowOffset) +
           " rows up (the form lies below the header strip): '[', a '∙' (F9h) for each character and ']', or "
           "'[ ]' for a yes/no field, all light grey (07h); and rows 24 and 25 blank";
}
void RequestBoxes(Checker& k, const Context& x) {
    const Image& f = Screen(x.assets, "RequestFormScreen");
    for (int n = 1; n <= RequestFieldCount; ++n) {
        const RequestField& field = RequestFields[n];
        int row = field.row - FormRowOffset;  // the image lies three text rows down
        std::string what = "field " + N(n) + " box";
        k.Expect(f, row, field.column - 1, '[', 0x07, what);
        if (field.kind == TextField) {
            for (int i = 0; i < field.maxLength; ++i) k.Expect(f, row, field.column + i, 0xF9, 0x07, what);
            k.Expect(f, row, field.column + field.maxLength, ']', 0x07, what);
        } else {
            k.Expect(f, row, field.column, ' ', 0x07, what);
            k.Expect(f, row, field.column + 1, ']', 0x07, what);
        }
    }
    k.ExpectBlankRow(f, 24, "blank row");
    k.ExpectBlankRow(f, 25, "blank row");
}

std::string ClosingWords() { return "SentScreen row 9 and FarewellScreen row 1: blank"; }
void Closing(Checker& k, const Context& x) {
    k.ExpectBlankRow(Screen(x.assets, "SentScreen"), 9, "blank row");
    k.ExpectBlankRow(Screen(x.assets, "FarewellScreen"), 1, "first row");
}

// A screen that lists the boards shows every board of the group file, the list
// the result files print, with its name and number on one row.
void CheckBoards(Checker& k, const Image& image) {
    std::vector<Board> boards;
    std::string error;
    if (!LoadBoards(boards, error)) return k.messages.push_back(error);
    for (const Board& b : boards) {
        bool shown = false;
        for (int r = 1; r <= image.rows && !shown; ++r) {
            std::string row;
            for (int c = 1; c <= Columns; ++c) row += char(image.Char(r, c));
            shown = row.find(b.name) != std::string::npos && row.find(b.number) != std::string::npos;
        }
        if (!shown)
            k.messages.push_back(image.name + ": no row shows the board " + b.name + " " + b.number +
                                 " of the group file");
    }
}

void CheckGlyphs(Checker& k, const Assets& assets) {
    std::string letters = GlyphLetters();
    char last = LogoLetter(int(strlen(LogoWord)) - 1);
    for (auto& [letter, glyph] : assets.glyphs) {
        bool ink = false;
        for (int y = 0; y < GlyphSize; ++y)
            for (int x = 0; x < GlyphSize; ++x) {
                if (!glyph[y * GlyphSize + x]) continue;
                ink = true;
                std::string at = std::string("glyph ") + letter + " row " + std::to_string(y) + " column " + std::to_string(x);
                if (y > 26) k.messages.push_back(at + ": ink below row 26");
                // The last letter's cell ends at the screen's right edge.
                if (letter == last && x > 27) k.messages.push_back(at + ": ink right of column 27 (last letter of the logo)");
            }
        if (!ink) k.messages.push_back(std::string("glyph ") + letter + ": no ink");
    }
}

const char* const BoardScreens[] = {"InfoPage", "SentScreen"};
std::string BoardsWords() {
    return "InfoPage and SentScreen: every board of the group file, its name and number on one row";
}
void Boards(Checker& k, const Context& x) {
    for (const char* name : BoardScreens) CheckBoards(k, Screen(x.assets, name));
}

std::string GlyphsWords() {
    return std::string("a glyph with ink for each letter of the intro's word ") + LogoWord + " (" + GlyphLetters() +
           "), its ink in rows 0-26; the last letter's within columns 0-27, where the screen ends";
}
void Glyphs(Checker& k, const Context& x) {
    for (char letter : GlyphLetters())
        if (!x.assets.glyphs.count(letter)) k.messages.push_back(std::string("glyph ") + letter + ": missing");
    CheckGlyphs(k, x.assets);
}

// ---- what lint alone says ----

std::string VersionWords() { return "every \"vD.DD\" the screens show is the version of release/VERSION"; }
void Version(Checker& k, const Context& x) {
    std::string text, version;
    if (!ReadFile(x.releaseDir + "/VERSION", text))
        return k.messages.push_back(x.releaseDir + "/VERSION: cannot read it, so the version is not checked");
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind("version ", 0) == 0) version = line.substr(8, line.find_first_of(" \t#\r", 8) - 8);
        at = end + 1;
    }
    for (auto& [name, image] : x.assets.screens)
        for (int r = 1; r <= image.rows; ++r)
            for (int c = 1; c + 4 <= Columns; ++c) {
                auto digit = [&](int col) { return image.Char(r, col) >= '0' && image.Char(r, col) <= '9'; };
                bool wordStart = c == 1 || !isalnum(image.Char(r, c - 1));
                if (image.Char(r, c) != 'v' || !wordStart || !digit(c + 1) || image.Char(r, c + 2) != '.' ||
                    !digit(c + 3) || !digit(c + 4))
                    continue;
                std::string shown;
                for (int i = 1; i <= 4; ++i) shown += char(image.Char(r, c + i));
                if (shown != version)
                    k.messages.push_back(name + " row " + N(r) + " column " + N(c) + ": shows v" + shown +
                                         ", the release is " + version);
            }
}

std::string GreyGreenWords() {
    return "apply's screens but the farewell: colour 2 shows dark grey (DAC 11,11,11), not green, for apply repaints "
           "it from the title on (the level bars' dark ground) and gives it back for the farewell";
}
void GreyGreen(Checker& k, const Context& x) {
    for (int i = 0; i < ScreenSlotCount; ++i) {
        const ScreenSlot& slot = ScreenSlots[i];
        if (slot.program != ApplyProgram || std::string(slot.name) == "FarewellScreen") continue;
        const Image& image = Screen(x.assets, slot.name);
        int count = 0, row = 0, column = 0;
        for (int r = 1; r <= image.rows; ++r)
            for (int c = 1; c <= Columns; ++c) {
                uint8_t attr = image.Attr(r, c);
                bool shown = !IsBlankCell(image.Char(r, c), attr) && (attr & 0x0F) == 2;
                if (shown || (attr >> 4 & 7) == 2) {
                    if (!count++) row = r, column = c;
                }
            }
        if (count)
            k.messages.push_back(image.name + " row " + N(row) + " column " + N(column) + ": colour 2 in " + N(count) +
                                 " cells from here, shown dark grey");
    }
}

struct Rule {
    const char* id;
    RuleKind kind;
    std::string (*words)();
    void (*check)(Checker&, const Context&);
};

// In the order the build reports them; the sizes come first, for every other
// rule reads the screens at their rows.
const Rule Rules[] = {
    {"sizes", RuleKind::Build, SizesWords, Sizes},
    {"no-blink", RuleKind::Build, NoBlinkWords, NoBlink},
    {"title-menu", RuleKind::Build, TitleMenuWords, TitleMenu},
    {"title-bars", RuleKind::Build, TitleBarsWords, TitleBars},
    {"title-blank-rows", RuleKind::Build, TitleBlankWords, TitleBlank},
    {"title-line", RuleKind::Build, TitleLineWords, TitleLine},
    {"info-help-line", RuleKind::Build, InfoHelpWords, InfoHelp},
    {"info-last-row", RuleKind::Build, InfoLastRowWords, InfoLastRow},
    {"role-menu-items", RuleKind::Build, RoleItemsWords, RoleItems_},
    {"role-form-boxes", RuleKind::Build, RoleBoxesWords, RoleBoxes},
    {"header-edges", RuleKind::Build, HeaderEdgesWords, HeaderEdges},
    {"header-question-row", RuleKind::Build, HeaderQuestionWords, HeaderQuestion},
    {"request-form-boxes", RuleKind::Build, RequestBoxesWords, RequestBoxes},
    {"closing-rows", RuleKind::Build, ClosingWords, Closing},
    {"boards", RuleKind::Build, BoardsWords, Boards},
    {"glyphs", RuleKind::Build, GlyphsWords, Glyphs},
    {"version", RuleKind::Lint, VersionWords, Version},
    {"colour-2", RuleKind::Note, GreyGreenWords, GreyGreen},
};

std::vector<RuleReport> Run(const Context& x, bool buildOnly) {
    std::vector<RuleReport> reports;
    bool sized = true;
    for (const Rule& rule : Rules) {
        if (buildOnly && rule.kind != RuleKind::Build) continue;
        RuleReport report;
        report.id = rule.id;
        report.kind = rule.kind;
        if (!buildOnly) report.words = rule.words();
        if (sized) {
            Checker k;
            rule.check(k, x);
            report.messages = std::move(k.messages);
            if (rule.check == Sizes) sized = report.messages.empty();
        } else {
            report.checked = false;
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

}  // namespace

bool KeepsBlackBackground(const std::string& screen, int row, int column) {
    return screen == "TitleScreen" && BarAt(row, column) != 0;
}

std::vector<std::string> CheckAssets(const Assets& assets) {
    std::vector<std::string> messages;
    for (RuleReport& r : Run(Context{assets, ""}, true))
        messages.insert(messages.end(), r.messages.begin(), r.messages.end());
    return messages;
}

std::vector<RuleReport> LintAssets(const Assets& assets, const std::string& releaseDir) {
    return Run(Context{assets, releaseDir}, false);
}

std::vector<std::string> CheckSong(const std::vector<uint8_t>& song) {
    std::vector<std::string> messages;
    if (song.size() != layout::SongBytes) {
        messages.push_back("GroupSong: " + std::to_string(song.size()) + " bytes, expected " +
                           std::to_string(layout::SongBytes));
        return messages;
    }
    for (uint32_t i = hsc::ModuleBytes; i < layout::SongBytes; ++i)
        if (song[i]) messages.push_back("GroupSong byte " + std::to_string(i) + ": expected 0 (the 13 bytes after the module)");
    return messages;
}

std::vector<std::string> CheckBlocks(const std::vector<uint8_t>& a, const std::vector<uint8_t>& r) {
    std::vector<std::string> messages;
    // The screens of each program lie one after the other, then the song ends the block.
    for (Program program : {ApplyProgram, RequesterProgram}) {
        uint32_t next = 0;
        for (int i = 0; i < ScreenSlotCount; ++i) {
            if (ScreenSlots[i].program != program) continue;
            if (ScreenSlots[i].offset != next)
                messages.push_back(std::string(ScreenSlots[i].name) + ": at offset " + std::to_string(ScreenSlots[i].offset) +
                                   ", expected " + std::to_string(next));
            next = ScreenSlots[i].offset + uint32_t(ScreenSlots[i].rows) * RowBytes;
        }
        uint32_t song = program == ApplyProgram ? layout::apply::GroupSong : layout::requester::GroupSong;
        uint32_t end = program == ApplyProgram ? layout::apply::BlockBytes : layout::requester::BlockBytes;
        if (next != song || song + layout::SongBytes != end)
            messages.push_back(std::string(program == ApplyProgram ? "apply" : "requester") +
                               " block: the screens and the song do not fill it");
    }
    if (a.size() != layout::apply::DataBytes) messages.push_back("apply block: " + std::to_string(a.size()) + " bytes");
    if (r.size() != layout::requester::DataBytes)
        messages.push_back("requester block: " + std::to_string(r.size()) + " bytes");
    if (messages.empty() && std::memcmp(a.data() + layout::apply::GroupSong, r.data() + layout::requester::GroupSong,
                                        layout::SongBytes) != 0)
        messages.push_back("GroupSong differs between the two blocks");
    return messages;
}

}  // namespace assetc
