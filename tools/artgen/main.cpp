// artgen: the fonts of our art (the block fonts and the logo intro's face), for
// words and letters the art does not have yet.
//
//   artgen [--assets DIR] [--group DIR] word SCREEN ROWS TEXT [--font title|role|narrow]
//          [--columns A-B] [--align left|centre|right] [--colours H,H,...]
//          [--shadow H|none] [--shade|--no-shade]
//   artgen letters [FONT]      every character a font has, drawn
//   artgen [--assets DIR] [--group DIR] glyph [--print] LETTERS
//
// `word` clears rows ROWS (e.g. 21-25) of the screen's source, columns A-B (all
// 80 unless given), draws TEXT into them from the top row and writes the source
// back; then the art checker runs on it as after an import. `glyph` writes
// glyphs/X.glyph for each letter in the logo intro's face (or prints them).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "tools/artgen/glyphface.h"
#include "tools/artgen/word.h"
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/checker.h"

namespace {

const char* const Usage =
    "usage: artgen [--assets DIR] [--group DIR] word SCREEN ROWS TEXT [--font title|role|narrow] [--columns A-B]\n"
    "              [--align left|centre|right] [--colours H,H,...] [--shadow H|none] [--shade|--no-shade]\n"
    "       artgen letters [title|role|narrow]\n"
    "       artgen [--assets DIR] [--group DIR] glyph [--print] LETTERS\n";

int Fail(const std::string& message) {
    fprintf(stderr, "artgen: %s\n", message.c_str());
    return 1;
}

bool ParseSpan(const std::string& s, int& from, int& to) {
    char dash = 0, more = 0;
    return sscanf(s.c_str(), "%d%c%d%c", &from, &dash, &to, &more) == 3 && dash == '-';
}

bool ParseColour(const std::string& s, int& colour) {
    if (s.size() != 1 || !isxdigit(static_cast<unsigned char>(s[0]))) return false;
    colour = std::stoi(s, nullptr, 16);
    return true;
}

bool ParseColours(const std::string& s, std::vector<uint8_t>& colours) {
    colours.clear();
    size_t at = 0;
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        int c;
        if (!ParseColour(s.substr(at, comma - at), c)) return false;
        colours.push_back(uint8_t(c));
        at = comma + 1;
    }
    return !colours.empty();
}

int Word(const std::string& assetsDir, const std::vector<std::string>& args) {
    if (args.size() < 4) return fprintf(stderr, "%s", Usage), 2;
    const std::string& screen = args[1];
    const std::string& text = args[3];
    artgen::Area area;
    if (!ParseSpan(args[2], area.row1, area.row2)) return Fail("rows must read like 21-25, not \"" + args[2] + "\"");
    if (!assetc::FindSlot(screen)) return Fail(screen + ": no such screen");

    // The font first: its look is where the other options start from.
    const artgen::BlockFont* font = &artgen::RoleFont;
    for (size_t i = 4; i + 1 < args.size(); ++i)
        if (args[i] == "--font" && !(font = artgen::FindFont(args[i + 1])))
            return Fail("no font \"" + args[i + 1] + "\": title, role or narrow");
    artgen::WordStyle style = artgen::DefaultStyle(*font);
    for (size_t i = 4; i < args.size(); ++i) {
        const std::string& o = args[i];
        if (o == "--shade" || o == "--no-shade") {
            style.shade = o == "--shade";
            continue;
        }
        static const char* const WithValue[] = {"--font", "--columns", "--align", "--colours", "--colors", "--shadow"};
        if (std::find(std::begin(WithValue), std::end(WithValue), o) == std::end(WithValue))
            return Fail("unknown option " + o);
        if (i + 1 >= args.size()) return Fail(o + ": a value must follow");
        const std::string& v = args[++i];
        if (o == "--font") continue;
        if (o == "--columns") {
            if (!ParseSpan(v, area.column1, area.column2)) return Fail("columns must read like 1-80, not \"" + v + "\"");
        } else if (o == "--align") {
            if (v == "left") style.align = artgen::Align::Left;
            else if (v == "centre" || v == "center") style.align = artgen::Align::Centre;
            else if (v == "right") style.align = artgen::Align::Right;
            else return Fail("align left, centre or right, not \"" + v + "\"");
        } else if (o == "--colours" || o == "--colors") {
            if (!ParseColours(v, style.colours))
                return Fail("colours are hex digits 0-F, one a text row, like F,B,B,3,1; not \"" + v + "\"");
        } else if (o == "--shadow") {
            if (v == "none") style.shadow = -1;
            else if (!ParseColour(v, style.shadow)) return Fail("a shadow is one hex digit or none, not \"" + v + "\"");
        }
    }

    assetc::Image image;
    std::string error;
    if (!assetc::LoadScreen(assetsDir, screen, image, error)) return Fail(error);
    if (!artgen::DrawWord(image, area, text, style, error)) return Fail(error);
    if (!assetc::SaveScreen(assetsDir, image, error)) return Fail(error);
    // The word is in; say at once what the programs would find wrong with the art.
    assetc::Assets assets;
    std::vector<std::string> messages;
    if (assetc::LoadAssets(assetsDir, assets, messages)) messages = assetc::CheckAssets(assets);
    for (const std::string& m : messages) fprintf(stderr, "artgen: %s\n", m.c_str());
    return messages.empty() ? 0 : 1;
}

// Each font's characters as the art shows them, for the artist choosing one.
int Letters(const std::vector<std::string>& args) {
    if (args.size() > 2) return fprintf(stderr, "%s", Usage), 2;
    for (const artgen::BlockFont* font : artgen::Fonts) {
        if (args.size() == 2 && args[1] != font->name) continue;
        printf("%s font: %d text rows, a letter gap of %d\n", font->name, (font->height + 1) / 2, font->gap);
        // Six letters to a line of pixels, '#' ink.
        for (size_t first = 0; first < font->letters.size(); first += 6) {
            std::string heads;
            for (size_t i = first; i < first + 6 && i < font->letters.size(); ++i) {
                const artgen::Letter& l = font->letters[i];
                heads += "  " + std::string(1, l.ch) + std::string(l.rows[0].size(), ' ');
            }
            printf("%s\n", heads.c_str());
            for (int y = 0; y < font->height; ++y) {
                std::string line;
                for (size_t i = first; i < first + 6 && i < font->letters.size(); ++i) {
                    std::string row = font->letters[i].rows[y];
                    for (char& c : row) c = c == '#' ? '#' : ' ';
                    line += "  " + row + " ";
                }
                printf("%s\n", line.c_str());
            }
            printf("\n");
        }
        if (args.size() == 2) return 0;
    }
    if (args.size() == 2) return Fail("no font \"" + args[1] + "\": title, role or narrow");
    return 0;
}

// The intro's letters in its face: written as glyph sources, or shown.
int Glyphs(const std::string& assetsDir, const std::vector<std::string>& args) {
    bool print = args.size() == 3 && args[1] == "--print";
    if (args.size() != (print ? 3u : 2u)) return fprintf(stderr, "%s", Usage), 2;
    std::string letters;
    const std::string& text = args.back();
    for (size_t i = 0; i < text.size(); ++i) {
        char upper = char(toupper(static_cast<unsigned char>(text[i])));
        if (artgen::GlyphFaceLetters().find(upper) == std::string::npos) {
            size_t end = i + 1;  // the whole character, though it be several bytes of UTF-8
            while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) ++end;
            return Fail("the intro's face has the letters A-Z, not \"" + text.substr(i, end - i) + "\"");
        }
        if (letters.find(upper) == std::string::npos) letters += upper;
    }
    for (char letter : letters) {
        assetc::Glyph glyph;
        artgen::DrawGlyph(letter, glyph);
        std::string source = assetc::FormatGlyph(glyph);
        if (print) {
            printf("%c\n%s\n", letter, source.c_str());
        } else {
            // A group with a glyphs/ folder of its own keeps its letters there, as
            // it keeps its screens in screens/.
            std::string dir = assetsDir + "/glyphs";
            if (!assetc::GroupDir.empty() && std::filesystem::is_directory(assetc::GroupDir + "/glyphs"))
                dir = assetc::GroupDir + "/glyphs";
            std::filesystem::create_directories(dir);
            std::string path = dir + "/" + letter + ".glyph";
            if (!assetc::WriteFile(path, source)) return Fail(path + ": cannot write");
        }
    }
    if (print) return 0;
    assetc::Assets assets;
    std::vector<std::string> messages;
    if (assetc::LoadAssets(assetsDir, assets, messages)) messages = assetc::CheckAssets(assets);
    for (const std::string& m : messages) fprintf(stderr, "artgen: %s\n", m.c_str());
    return messages.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --group DIR: another group folder than the build's own, whose screens and
    // glyphs are the ones drawn into when it brings them (as for assetc).
    std::string assetsDir = assetc::TakeFolderOptions(args);
    if (!args.empty() && args[0] == "word") return Word(assetsDir, args);
    if (!args.empty() && args[0] == "letters") return Letters(args);
    if (!args.empty() && args[0] == "glyph") return Glyphs(assetsDir, args);
    fprintf(stderr, "%s", Usage);
    return 2;
}
