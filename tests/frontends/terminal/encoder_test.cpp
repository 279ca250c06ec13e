// The encoder against a small terminal: whatever pictures follow each other,
// the terminal ends up showing the last one, unchanged cells cost nothing, and
// the door's bytes are code page 437 and ANSI sequences only.
#include <gtest/gtest.h>
#include <random>
#include "frontends/terminal/ansi16.h"
#include "frontends/terminal/encoder.h"
#include "tests/frontends/terminal/vt.h"

namespace {
using terminal::Flavour;
using terminal::Picture;

// Pictures as a program makes them: runs of one colour, blanks, box and
// block characters, now and then a control-range glyph.
void RandomPicture(std::mt19937& rng, Picture& p, bool fewColours) {
    const uint32_t Palette[] = {0x000000, 0x0000AA, 0x2C2C2C, 0xAAAAAA, 0xFFFFFF, 0xFF5555, 0x123456, 0x55FFFF};
    std::uniform_int_distribution<int> pick(0, 7), chance(0, 99);
    uint32_t fg = Palette[pick(rng)], bg = Palette[pick(rng)];
    for (auto& row : p.cells) {
        for (auto& c : row) {
            if (chance(rng) < 15) fg = Palette[pick(rng)];
            if (chance(rng) < 8) bg = Palette[pick(rng) & (fewColours ? 3 : 7)];
            int k = chance(rng);
            c.ch = k < 40 ? ' ' : k < 45 ? 0x00 : k < 50 ? uint8_t(chance(rng) % 32) : uint8_t(0x21 + chance(rng) * 2);
            c.fg = fg;
            c.bg = bg;
        }
    }
    p.cursorShown = chance(rng) < 50;
    p.cursorRow = chance(rng) % terminal::Rows;
    p.cursorColumn = chance(rng) % terminal::Columns;
    p.cursorLow = chance(rng) < 50;
    p.graphics = false;
}

// Changes a few cells of the picture, as one frame of a program does.
void Touch(std::mt19937& rng, Picture& p, int cells) {
    std::uniform_int_distribution<int> row(0, terminal::Rows - 1), col(0, terminal::Columns - 1);
    for (int i = 0; i < cells; i++) {
        auto& c = p.cells[row(rng)][col(rng)];
        c.ch = uint8_t(c.ch + 1);
        c.bg ^= 0x000011;
    }
}

char32_t Shown(Flavour f, uint8_t ch) {
    if (terminal::Blank(ch)) return ' ';
    if (f == Flavour::Ansi16 && (ch < 0x20 || ch == 0x7F)) return 0;  // a stand-in: any printable will do
    return base::Cp437ToUnicode(ch);
}

void ExpectShows(const vt::Terminal& t, const Picture& p) {
    for (int r = 0; r < terminal::Rows; r++) {
        for (int c = 0; c < terminal::Columns; c++) {
            if (t.flavour == Flavour::Ansi16 && r == terminal::Rows - 1 && c == terminal::Columns - 1) continue;
            const auto& want = p.cells[r][c];
            const vt::Cell& got = t.cells[r][c];
            char32_t ch = Shown(t.flavour, want.ch);
            if (ch) {
                ASSERT_EQ(got.ch, ch) << "row " << r << " column " << c;
            }
            ASSERT_EQ(got.bg, want.bg) << "row " << r << " column " << c;
            if (ch != ' ') {
                ASSERT_EQ(got.fg, want.fg) << "row " << r << " column " << c;
            }
        }
    }
    EXPECT_EQ(t.cursorShown, p.cursorShown);
    if (p.cursorShown) {
        EXPECT_EQ(t.row, p.cursorRow);
        EXPECT_EQ(t.col, p.cursorColumn);
    }
}

// A terminal that has shown nothing yet, and the encoder's record of it.
class Encoder : public testing::TestWithParam<Flavour> {
protected:
    Encoder() : t(GetParam()) {
        shown.flavour = GetParam();
        terminal::Forget(shown);
    }
    bool Door() const { return GetParam() == Flavour::Ansi16; }
    // The picture sent as this flavour sends it (kept in `sent`); the bytes it took.
    std::string Send(const Picture& p) {
        sent = p;
        if (Door()) terminal::ReduceTo16Colours(sent);
        std::string out;
        terminal::Encode(sent, shown, out);
        t.Apply(out);
        return out;
    }
    terminal::Shown shown;
    vt::Terminal t;
    Picture sent;
};

TEST_P(Encoder, TheTerminalShowsEachPictureInTurn) {
    std::mt19937 rng(437);
    Picture p;
    for (int frame = 0; frame < 40; frame++) {
        if (frame % 10 == 0) RandomPicture(rng, p, Door());
        else Touch(rng, p, frame);
        Send(p);
        ASSERT_NO_FATAL_FAILURE(ExpectShows(t, sent)) << "frame " << frame;
    }
}

TEST_P(Encoder, SendsNothingForAnUnchangedPictureAndLittleForOneCell) {
    std::mt19937 rng(1997);
    Picture p;
    RandomPicture(rng, p, false);
    Send(p);
    EXPECT_EQ(Send(p), "");
    p.cells[12][40].ch = p.cells[12][40].ch == 'x' ? 'y' : 'x';
    std::string out = Send(p);
    // A move, at most both colours, one character.
    EXPECT_LE(out.size(), Door() ? 24u : 50u) << out;
}

TEST_P(Encoder, ClearsAScreenThatGoesBlank) {
    std::mt19937 rng(7);
    Picture p;
    RandomPicture(rng, p, true);
    Send(p);
    for (auto& row : p.cells) {
        for (auto& c : row) c = terminal::Cell{' ', 0x000000, 0x000000};
    }
    p.cells[3][3] = terminal::Cell{'A', 0xAAAAAA, 0x000000};
    EXPECT_LT(Send(p).size(), 80u) << "a clear and one character";
    ExpectShows(t, sent);
}

INSTANTIATE_TEST_SUITE_P(Flavours, Encoder, testing::Values(Flavour::Unicode, Flavour::Ansi16),
                         [](const testing::TestParamInfo<Flavour>& i) {
                             return i.param == Flavour::Unicode ? "Unicode" : "Ansi16";
                         });
}  // namespace
