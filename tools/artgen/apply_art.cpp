// The screens of apply: title, info page, farewell, role menu and the five forms.
#include <vector>
#include "apply/role_fields.h"
#include "tools/artgen/art.h"
#include "tools/artgen/blockfont.h"

namespace artgen {

// Level bars light rows 9..24 in the bands of columns 8k-3..8k+3 (k = 1..9).
static bool InBarBand(int row, int column) {
    if (row < 9 || row > 24) return false;
    for (int k = 1; k <= 9; ++k)
        if (column >= 8 * k - 3 && column <= 8 * k + 3) return true;
    return false;
}

// A vertical gradient through a list of colours, one entry per pixel row.
static std::function<uint8_t(int, int)> Rows(std::vector<uint8_t> colours, int top) {
    return [colours, top](int, int y) {
        int i = y - top;
        if (i < 0) i = 0;
        if (i >= int(colours.size())) i = int(colours.size()) - 1;
        return colours[i];
    };
}

Image TitleScreen() {
    Canvas c("TitleScreen", 25);
    Pixels p(80, 38);  // rows 2..20
    int w1 = RoleFont.Width("SOLVER"), w2 = RoleFont.Width("NAXiS");
    DrawLetters(p, RoleFont, "SOLVER", (80 - w1) / 2, 4, Rows({15, 15, 11, 11, 11, 3, 3, 3, 1, 1}, 4));
    DrawLetters(p, RoleFont, "NAXiS", (80 - w2) / 2, 18, Rows({15, 15, 14, 14, 14, 12, 12, 4, 4, 4}, 18));
    DropShadow(p, 1, 1, DarkGrey);
    Blit(c, p, 2, 1, InBarBand);
    c.Centre(21, "SOLVERNAXiS APPLY v1.00  ·  the membership form of SOLVERNAXiS", DarkGrey);
    c.Put(25, 1, 0xB3, DarkGrey);
    c.Text(25, 2, "    SOLVERNAXiS iNFO!    ", Grey);
    c.Put(25, 27, 0xB3, DarkGrey);
    c.Text(25, 28, "  APPLY FOR SOLVERNAXiS!  ", Grey);
    c.Put(25, 54, 0xB3, DarkGrey);
    c.Text(25, 55, " QUiT SOLVERNAXiS APPLY! ", Grey);
    c.Put(25, 80, 0xB3, DarkGrey);
    return c.image;
}

static const char* const InfoText[] = {
    "",
    "── who we are ──",
    "",
    "SOLVERNAXiS is a small art and music group that lives on",
    "the boards. We draw ansi and ascii, paint vga pictures,",
    "track songs in HSC and S3M, code intros and tools, and",
    "carry the lot from board to board ourselves.",
    "",
    "── what each role does ──",
    "",
    "Artist     draws the ansis, asciis and vga pictures of",
    "           our packs and of the boards that ask us.",
    "Coder      writes our intros, loaders, tools and mods.",
    "Composer   tracks the music of our intros and packs.",
    "Courier    spreads every release to the boards, fast.",
    "Hq/Distro  runs a board that carries all we release.",
    "",
    "── how to apply ──",
    "",
    "Pick APPLY on the title, choose your role and fill in",
    "its form; the general part is the same in every form.",
    "Leaving the role menu writes YOURALIAS.FRM right here.",
    "Zip it with a few pieces of your work, name the zip",
    "after your alias and upload it to one of our hq's.",
    "Every application gets an answer on the board you used.",
    "",
    "── our boards ──",
    "",
    "The Cold Forge     +49-211-555-0142    world hq",
    "Nightwire          +44-161-555-0199    euro hq",
    "Static Garden      +1-416-555-0123     usa hq",
    "Blue Harbour       +31-20-555-0177     distro",
    "",
    "── greetings ──",
    "",
    "Inkfall · Ninth Wave · Sublumen · Crt Kids · Pale Engine",
    "Hexfire · Monotone · Fieldlines · Nordic Static · Ruin",
    "and every sysop who keeps a line open for the scene.",
    "",
};

Image InfoPage() {
    Canvas c("InfoPage", 58);
    c.Fill(1, 1, 1, 80, ' ', On(White, Blue));
    c.Centre(1, "↑↓ line    PgUp/PgDn page    Home/End top and bottom    Esc title", On(White, Blue));
    // The page: a column between borders, logo at the top and the bottom.
    for (int r = 2; r <= 57; ++r) {
        c.Put(r, 8, 0xBA, Blue);
        c.Put(r, 73, 0xBA, Blue);
    }
    Pixels top(80, 12);
    DrawLetters(top, RoleFont, "SOLVER", 20, 1, Rows({15, 15, 11, 11, 11, 3, 3, 3, 1, 1}, 1));
    DrawLetters(top, RoleFont, "NAXiS", 20 + RoleFont.Width("SOLVER") + 2, 1, Rows({15, 15, 14, 14, 14, 12, 12, 4, 4, 4}, 1));
    Blit(c, top, 2, 1);
    int row = 8;
    for (const char* line : InfoText) {
        std::string s = line;
        bool heading = s.rfind("─", 0) == 0;
        if (heading)
            c.Centre(row, s, LightCyan, 9, 72);
        else
            c.Text(row, 11, s, Grey);
        ++row;
    }
    c.Centre(56, "── SOLVERNAXiS ──", DarkGrey, 9, 72);
    return c.image;
}

Image FarewellScreen() {
    Canvas c("FarewellScreen", 15);
    Pixels p(80, 20);
    DrawLetters(p, RoleFont, "SOLVER", 4, 2, Rows({15, 15, 11, 11, 11, 3, 3, 3, 1, 1}, 2));
    DrawLetters(p, RoleFont, "NAXiS", 4 + RoleFont.Width("SOLVER") + 2, 2, Rows({15, 15, 14, 14, 14, 12, 12, 4, 4, 4}, 2));
    DropShadow(p, 1, 1, DarkGrey);
    Blit(c, p, 2, 1);
    c.Centre(10, "thanks for your time - we hope to read your application soon", Grey);
    c.Centre(12, "the boards:  The Cold Forge · Nightwire · Static Garden · Blue Harbour", DarkGrey);
    c.Centre(14, "SOLVERNAXiS APPLY v1.00", Cyan);
    return c.image;
}

Image RoleMenuScreen() {
    Canvas c("RoleMenuScreen", 25);
    Pixels p(46, 10);
    DrawLetters(p, RoleFont, "ROLE", 2, 0, Rows({15, 15, 13, 13, 13, 5, 5, 5, 5, 5}, 0));
    DropShadow(p, 1, 1, DarkGrey);
    Blit(c, p, 3, 3);
    c.Text(10, 4, "choose what you want to do for us:", LightCyan);
    c.Text(12, 4, "artists draw, coders code, composers", Grey);
    c.Text(13, 4, "track, couriers spread and hq's host.", Grey);
    c.Text(15, 4, "arrows move, enter opens the form,", DarkGrey);
    c.Text(16, 4, "esc or quit goes back to the title.", DarkGrey);
    c.Frame(8, 47, 18, 74, 1, DarkGrey);
    c.Centre(8, " roles ", Cyan, 47, 74);
    return c.image;
}

struct Label {
    uint8_t field;
    const char* text;
};

// The labels of each role's own fields, by field number.
static const std::vector<Label>& RoleLabels(int role) {
    static const std::vector<Label> labels[6] = {
        {},
        {{8, "Ans/Asc/Vga:"}, {9, "Rate:"}, {10, "Style:"}, {11, "Impress us:"}},
        {{8, "Exe/Ppe/Ra/Mag:"}, {9, "Rate:"}, {10, "Language:"}, {11, "Impress us:"}},
        {{8, "XM/IT/S3M/HSC:"}, {9, "Rate:"}, {10, "Style:"}, {11, "Impress us:"}},
        {{8, "Trades:"}, {9, "Rate:"}, {10, "Favorite BBS:"}, {11, "Impress us:"}},
        {{8, "BBS Name:"}, {9, "BBS Number:"}, {10, "Online Times:"}, {11, "Modem:"}, {12, "Diskspace:"},
         {13, "Impress us:"}, {17, "Rate:"}},
    };
    return labels[role];
}
static const Label GeneralLabels[] = {{1, "Alias:"},     {2, "Real Name:"}, {3, "Age:"},
                                      {4, "Voice number:"}, {5, "Groups in:"}, {6, "Earlier Experience:"},
                                      {7, "Months in Scene:"}};

static const char* const RoleWords[6] = {"", "ARTIST", "CODER", "COMPOSER", "COURIER", "HQ/DISTRO"};
// Each role's colours: bright, then dark (0..7, usable as a background).
static const uint8_t RoleBright[6] = {0, Pink, LightGreen, Yellow, LightRed, LightBlue};
static const uint8_t RoleDark[6] = {0, Magenta, Cyan, Brown, Red, Blue};

static void LabelBefore(Canvas& c, const RoleField& f, const char* text) {
    c.Text(f.row, f.column - 2 - TextWidth(text), text, Cyan);
}

Image RoleFormScreen(int role) {
    const char* names[6] = {"", "ArtistFormScreen", "CoderFormScreen", "ComposerFormScreen", "CourierFormScreen",
                            "HqDistroFormScreen"};
    Canvas c(names[role], 25);
    // Rows 1..6: the group's logo.
    Pixels logo(80, 12);
    DrawLetters(logo, RoleFont, "SOLVER", 3, 1, Rows({15, 15, 11, 11, 11, 3, 3, 3, 1, 1}, 1));
    DrawLetters(logo, RoleFont, "NAXiS", 3 + RoleFont.Width("SOLVER") + 2, 1, Rows({15, 15, 14, 14, 14, 12, 12, 4, 4, 4}, 1));
    Blit(c, logo, 1, 1);
    c.Text(3, 62, "application form", Grey);
    c.Text(4, 62, std::string("for the ") + RoleForms[role].name, RoleBright[role]);
    // Rows 7..20: the framed form.
    c.Frame(7, 2, 20, 79, 2, Blue);
    c.Text(7, 5, " general ", LightBlue);
    if (role != HqDistro) {
        c.HLine(15, 3, 78, 0xC4, Blue);
        c.Text(15, 5, std::string(" ") + RoleForms[role].name + " ", RoleBright[role]);
    }
    const RoleForm& form = RoleForms[role];
    for (int n = 1; n <= form.fieldCount; ++n) {
        const RoleField& f = RoleFieldAt(uint8_t(role), uint8_t(n));
        c.Put(f.row, f.column - 1, '[', DarkGrey);
        c.Fill(f.row, f.column, f.row, f.column + f.maxLength - 1, '.', DarkGrey);
        int after = f.column + f.maxLength;
        if (f.column == RatingFieldColumn && f.row == RatingFieldRow && f.maxLength == 2) {
            c.Text(f.row, after, "/10", Grey);
            after += 3;
        }
        c.Put(f.row, after, ']', DarkGrey);
    }
    for (const Label& l : GeneralLabels) LabelBefore(c, RoleFieldAt(uint8_t(role), l.field), l.text);
    for (const Label& l : RoleLabels(role)) LabelBefore(c, RoleFieldAt(uint8_t(role), l.field), l.text);
    if (role == HqDistro) {
        const RoleField& day = RoleFieldAt(HqDistro, 16);
        c.Text(day.row, day.column - 3, "0-", Cyan);
        c.Text(day.row, day.column + day.maxLength + 1, " Day Import", Cyan);
    }
    // Rows 21..25: the role's name in large letters.
    Pixels name(80, 10);
    std::string word = RoleWords[role];
    uint8_t b = RoleBright[role], d = RoleDark[role];
    DrawLetters(name, RoleFont, word, (80 - RoleFont.Width(word)) / 2, 0, Rows({15, 15, b, b, b, b, d, d, d, d}, 0));
    Blit(c, name, 21, 1);
    return c.image;
}

}  // namespace artgen
