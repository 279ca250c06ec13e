#include "tools/assetc/core/checker.h"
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
    void ExpectBlank(const Image& image, int row, int column, const std::string& what) {
        if (!IsBlankCell(image.Char(row, column), image.Attr(row, column)))
            Report(image, row, column, "expected a blank cell (" + what + ")");
    }
    void ExpectBlankRow(const Image& image, int row, const std::string& what) {
        for (int c = 1; c <= Columns; ++c) ExpectBlank(image, row, c, what);
    }
};

void CheckNoBlink(Checker& k, const Image& image) {
    for (int r = 1; r <= image.rows; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (image.Attr(r, c) & 0x80) k.Report(image, r, c, "blink bit set");
}

}  // namespace

// The level bars: nine bands of seven columns, centred on every eighth column,
// over rows 9 to 24 of the title.
static const int BarCount = 9, BarTop = 9, BarBottom = 24;
static int BarAt(int row, int column) {
    if (row < BarTop || row > BarBottom) return 0;
    for (int bar = 1; bar <= BarCount; ++bar)
        if (column >= 8 * bar - 3 && column <= 8 * bar + 3) return bar;
    return 0;
}

bool KeepsBlackBackground(const std::string& screen, int row, int column) {
    return screen == "TitleScreen" && BarAt(row, column) != 0;
}

namespace {

// The menu bar on row 25 and the level-bar area above it.
void CheckTitle(Checker& k, const Image& t) {
    for (const MenuEntry& e : MenuEntries) {
        k.Expect(t, MenuRow, e.column - 1, 0xB3, 0x08, "menu separator");
        k.ExpectText(t, MenuRow, e.column, e.text, 0x07, "menu text");
    }
    k.Expect(t, MenuRow, Columns, 0xB3, 0x08, "menu separator");
    // The bars light a cell only where its background is black.
    for (int r = BarTop; r <= BarBottom; ++r)
        for (int c = 1; c <= Columns; ++c)
            if (BarAt(r, c) && (t.Attr(r, c) & 0x70))
                k.Report(t, r, c, "level bar " + std::to_string(BarAt(r, c)) + " needs a black background");
    k.ExpectBlankRow(t, 1, "blank row");
    for (int r = 22; r <= 24; ++r) k.ExpectBlankRow(t, r, "blank row");
    bool any = false;
    for (int c = 1; c <= Columns; ++c) {
        uint8_t ch = t.Char(21, c), attr = t.Attr(21, c);
        if (ch == 0x00 || ch == 0x20 || ch == 0xFF) continue;
        any = true;
        // Colour 2 shows dark grey on the title as well.
        if ((attr & 0x0F) != 0x08 && (attr & 0x0F) != 0x02) k.Report(t, 21, c, "title line must be dark grey");
        if (attr & 0x70) k.Report(t, 21, c, "title line must be on black");
    }
    if (!any) k.messages.push_back("TitleScreen row 21: the one-line title is missing");
}

void CheckInfoPage(Checker& k, const Image& p) {
    // Row 1 of the image is the pager's help line (its row 0).
    std::string help;
    for (int c = 1; c <= Columns; ++c) help += char(p.Char(1, c));
    for (const char* key : {"\x18", "\x19", "PgUp", "PgDn", "Home", "End"})
        if (help.find(key) == std::string::npos)
            k.messages.push_back(std::string("InfoPage row 1: the help line does not name ") +
                                 (key[0] == 0x18 ? "Up (18h)" : key[0] == 0x19 ? "Down (19h)" : key));
    k.ExpectBlankRow(p, p.rows, "last row of the page");
}

void CheckRoleMenu(Checker& k, const Image& m) {
    for (const RoleItem& item : RoleItems)
        for (int i = 0; item.text[i]; ++i)
            k.ExpectBlank(m, item.row, item.column + i, std::string("under the item \"") + item.text + "\"");
    k.ExpectBlankRow(m, 24, "blank row");
}

void CheckRoleForm(Checker& k, const Image& f, int role) {
    const RoleForm& form = RoleForms[role];
    for (int n = 1; n <= form.fieldCount; ++n) {
        const RoleField& field = RoleFieldAt(uint8_t(role), uint8_t(n));
        std::string what = "field " + std::to_string(n) + " box";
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

void CheckHeaderStrip(Checker& k, const Image& h) {
    for (int c = 1; c <= Columns; ++c)
        for (int r : {1, 3})
            if (IsBlankCell(h.Char(r, c), h.Attr(r, c)) || (h.Attr(r, c) & 0x0F) != 0x08)
                k.Report(h, r, c, "expected the frame edge in dark grey");
    for (int c : {1, 80})
        if (IsBlankCell(h.Char(2, c), h.Attr(2, c)) || (h.Attr(2, c) & 0x0F) != 0x08)
            k.Report(h, 2, c, "expected the frame side in dark grey");
    // The requester writes its questions from column 4 of this row.
    for (int c = 2; c <= 79; ++c) k.ExpectBlank(h, 2, c, "question row");
}

void CheckRequestForm(Checker& k, const Image& f) {
    for (int n = 1; n <= RequestFieldCount; ++n) {
        const RequestField& field = RequestFields[n];
        int row = field.row - FormRowOffset;  // the image lies three text rows down
        std::string what = "field " + std::to_string(n) + " box";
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

void CheckClosingScreens(Checker& k, const Image& sent, const Image& farewell) {
    k.ExpectBlankRow(sent, 9, "blank row");
    k.ExpectBlankRow(farewell, 1, "first row");
}

// A screen that lists the boards shows every board of assets/boards.h, the table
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
                                 " of assets/boards.h");
    }
}

void CheckGlyphs(Checker& k, const Assets& assets) {
    std::string letters = GlyphLetters();
    char last = LogoWord[strlen(LogoWord) - 1];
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

}  // namespace

std::vector<std::string> CheckAssets(const Assets& assets) {
    Checker k;
    for (int i = 0; i < ScreenSlotCount; ++i) {
        auto it = assets.screens.find(ScreenSlots[i].name);
        if (it == assets.screens.end()) {
            k.messages.push_back(std::string(ScreenSlots[i].name) + ": missing");
            continue;
        }
        if (it->second.rows != ScreenSlots[i].rows || it->second.bytes.size() != size_t(ScreenSlots[i].rows) * RowBytes)
            k.messages.push_back(it->first + ": " + std::to_string(it->second.rows) + " rows, expected " +
                                 std::to_string(ScreenSlots[i].rows));
        else
            CheckNoBlink(k, it->second);
    }
    if (!k.messages.empty()) return k.messages;
    auto screen = [&](const char* name) -> const Image& { return assets.screens.at(name); };
    CheckTitle(k, screen("TitleScreen"));
    CheckInfoPage(k, screen("InfoPage"));
    CheckRoleMenu(k, screen("RoleMenuScreen"));
    for (int role = Artist; role <= HqDistro; ++role) CheckRoleForm(k, screen(ApplyScreenAt(RoleForms[role].screen)), role);
    CheckHeaderStrip(k, screen("HeaderStrip"));
    CheckRequestForm(k, screen("RequestFormScreen"));
    CheckClosingScreens(k, screen("SentScreen"), screen("FarewellScreen"));
    for (const char* name : {"InfoPage", "SentScreen"}) CheckBoards(k, screen(name));
    for (char letter : GlyphLetters())
        if (!assets.glyphs.count(letter)) k.messages.push_back(std::string("glyph ") + letter + ": missing");
    CheckGlyphs(k, assets);
    return k.messages;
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
