/*
 * Reads and writes a screen as text. ParseScreen walks the lines once with a single index through
 * header, legend, text layer and attribute layer, in that order, and stops at the first error.
 * FormatScreen makes up a legend from the attributes in use and writes the same sections. Both
 * work on Unicode characters rather than bytes, since one cell may take several bytes of UTF-8.
 */
#include "tools/assetc/core/screen_source.h"
#include <map>
#include <set>
#include <sstream>
#include "base/cp437.h"

namespace assetc {

using base::Cp437ToUnicode;
using base::DecodeUtf8;
using base::EncodeUtf8;
using base::UnicodeToCp437;

static std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Takes a 0-based line index and reports it 1-based. It returns false so that a caller can set the
// message and leave in one statement.
static bool Fail(std::string& error, const std::string& file, size_t line, const std::string& what) {
    error = file + ":" + std::to_string(line + 1) + ": " + what;
    return false;
}

// One row of a layer: "|" + 80 characters + "|".
static bool ReadRow(const std::string& line, std::u32string& cells) {
    bool ok = false;
    // Decoded first so that the width check counts characters: 80 cells and two bars make 82,
    // whatever the byte length.
    std::u32string all = DecodeUtf8(line, ok);
    if (!ok || all.size() != size_t(Columns) + 2 || all.front() != U'|' || all.back() != U'|') return false;
    cells = all.substr(1, Columns);
    return true;
}

bool ParseScreen(const std::string& source, const std::string& file, Image& image, std::string& error) {
    std::vector<std::string> lines = SplitLines(source);
    size_t i = 0;
    // Skips empty lines and '#' lines between sections. It is not called inside the layers or
    // between them, so a comment there is an error.
    auto skipComments = [&] {
        while (i < lines.size() && (lines[i].empty() || lines[i][0] == '#')) ++i;
    };
    skipComments();
    std::string name;
    int rows = 0;
    {
        if (i >= lines.size()) return Fail(error, file, i, "expected 'screen NAME ROWS'");
        std::istringstream head(lines[i]);
        std::string word;
        head >> word >> name >> rows;
        // A missing or unreadable number leaves rows at 0, which the range check refuses.
        if (word != "screen" || name.empty() || rows < 1 || rows > 200)
            return Fail(error, file, i, "expected 'screen NAME ROWS'");
        ++i;
    }
    std::map<char32_t, uint8_t> legend;
    for (skipComments(); i < lines.size() && lines[i].rfind("legend", 0) == 0; ++i, skipComments()) {
        bool ok = false;
        // The line has a fixed shape of 13 characters: 7 for the word and space, the letter, 3 for
        // the equals sign and its spaces, 2 digits. Fixed positions let the letter be any
        // character, even a space or '='.
        std::u32string l = DecodeUtf8(lines[i], ok);
        // "legend X = HH"
        if (!ok || l.size() != 13 || l.substr(0, 7) != U"legend " || l.substr(8, 3) != U" = ")
            return Fail(error, file, i, "expected 'legend X = HH'");
        char32_t key = l[7];
        std::string hex = EncodeUtf8(l.substr(11));
        char* end = nullptr;
        unsigned long value = strtoul(hex.c_str(), &end, 16);
        // A stop before the end means a character that is no hex digit, as in 1G. The bar is
        // refused as a letter because it frames the rows.
        if (*end || hex.size() != 2 || key == U'|') return Fail(error, file, i, "expected 'legend X = HH'");
        if (legend.count(key)) return Fail(error, file, i, "legend letter used twice");
        legend[key] = uint8_t(value);
    }
    image.name = name;
    // From here on a failure leaves the image resized and perhaps partly filled.
    image.Resize(rows);
    if (i >= lines.size() || lines[i] != "text") return Fail(error, file, i, "expected 'text'");
    ++i;
    for (int r = 1; r <= rows; ++r, ++i) {
        std::u32string cells;
        if (i >= lines.size() || !ReadRow(lines[i], cells))
            return Fail(error, file, i, "text row " + std::to_string(r) + ": expected '|' + 80 characters + '|'");
        for (int c = 1; c <= Columns; ++c) {
            uint8_t code = 0;
            if (!UnicodeToCp437(cells[c - 1], code))
                return Fail(error, file, i, "column " + std::to_string(c) + ": character " + EncodeUtf8(cells[c - 1]) +
                                                " is not in code page 437");
            image.Char(r, c) = code;
        }
    }
    if (i >= lines.size() || lines[i] != "attr") return Fail(error, file, i, "expected 'attr'");
    ++i;
    for (int r = 1; r <= rows; ++r, ++i) {
        std::u32string cells;
        if (i >= lines.size() || !ReadRow(lines[i], cells))
            return Fail(error, file, i, "attr row " + std::to_string(r) + ": expected '|' + 80 letters + '|'");
        for (int c = 1; c <= Columns; ++c) {
            // A letter without a legend entry is an error, so no attribute is defaulted.
            auto it = legend.find(cells[c - 1]);
            if (it == legend.end())
                return Fail(error, file, i, "column " + std::to_string(c) + ": letter " + EncodeUtf8(cells[c - 1]) +
                                                " is not in the legend");
            image.Attr(r, c) = it->second;
        }
    }
    skipComments();
    if (i < lines.size()) return Fail(error, file, i, "unexpected text after the attr layer");
    return true;
}

static const char HexDigits[] = "0123456789ABCDEF";
// Leaves out the digits, A to F and '.', which FormatScreen gives to colours on black, and the
// bar, which ParseScreen refuses.
static const char SpareLetters[] =
    "abcdefghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ!\"$%&'()*+,-/:;<=>?@[\\]^_`{}~";

std::string FormatScreen(const Image& image) {
    // An ordered set, so the same image gives the same legend on every run, which keeps diffs
    // small.
    std::set<uint8_t> used;
    // Attributes sit at the odd offsets, after their characters.
    for (size_t k = 1; k < image.bytes.size(); k += 2) used.insert(image.bytes[k]);
    std::map<uint8_t, char32_t> letter;
    size_t spare = 0;
    // 07h becomes '.', 0Bh becomes 'B', and the attributes from 10h up take spare letters in
    // ascending order, the first one 'a'. The counter runs on past the table, so letters stay
    // distinct there too.
    for (uint8_t a : used) {
        if (a == 0x07)
            letter[a] = '.';
        else if (a < 0x10)
            letter[a] = HexDigits[a];
        else
            letter[a] = spare < sizeof(SpareLetters) - 1 ? char32_t(SpareLetters[spare++])
                                                         : char32_t(0x100 + spare++);  // Latin letters beyond ASCII
    }
    std::string out = "screen " + image.name + " " + std::to_string(image.rows) + "\n";
    for (auto [a, l] : letter) {
        char hex[3] = {HexDigits[a >> 4], HexDigits[a & 15], 0};
        out += "legend " + EncodeUtf8(l) + " = " + hex + "\n";
    }
    out += "text\n";
    for (int r = 1; r <= image.rows; ++r) {
        out += "|";
        for (int c = 1; c <= Columns; ++c) out += EncodeUtf8(Cp437ToUnicode(image.Char(r, c)));
        out += "|\n";
    }
    out += "attr\n";
    for (int r = 1; r <= image.rows; ++r) {
        out += "|";
        for (int c = 1; c <= Columns; ++c) out += EncodeUtf8(letter[image.Attr(r, c)]);
        out += "|\n";
    }
    return out;
}

}  // namespace assetc
