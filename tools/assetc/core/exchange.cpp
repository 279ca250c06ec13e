/*
 * Moves screens between the in-memory cell image and two file formats, whole files held in
 * strings. The exporters walk the image and build the file. The importers first cut the SAUCE
 * trailer off with WithoutSauce, then fill an image whose name and row count the caller has
 * already set; that row count stays fixed. Content below the last row is an error unless it would
 * show nothing. An .ANS round trip is not byte-exact, because ExportAns writes character 00h as a
 * space.
 */
#include "tools/assetc/core/exchange.h"
#include <cstring>
#include <ctime>
#include <vector>
#include "group_facts.h"

namespace assetc {

const size_t SauceBytes = 128;

// The file without its SAUCE record and the end-of-file mark before it.
static std::string WithoutSauce(const std::string& bytes) {
    // The record is found only by its fixed place, the last 128 bytes, so a file without it comes
    // back whole.
    if (bytes.size() < SauceBytes || bytes.compare(bytes.size() - SauceBytes, 5, "SAUCE") != 0) return bytes;
    std::string data = bytes.substr(0, bytes.size() - SauceBytes);
    uint8_t comments = uint8_t(bytes[bytes.size() - SauceBytes + 104]);
    // The comment block is a 5-byte mark plus 64 bytes a line: 2 lines take 133 bytes. It is cut
    // only if the mark stands exactly there.
    size_t commentBytes = comments ? 5 + 64 * size_t(comments) : 0;
    if (commentBytes && data.size() >= commentBytes && data.compare(data.size() - commentBytes, 5, "COMNT") == 0)
        data.resize(data.size() - commentBytes);
    // One mark at most is removed: 4000 bytes of cells, the mark and the record make 4129 bytes
    // and give 4000 back.
    if (!data.empty() && data.back() == '\x1A') data.pop_back();
    return data;
}

std::string ExportBin(const Image& image) { return std::string(image.bytes.begin(), image.bytes.end()); }

bool ImportBin(const std::string& file, Image& image, std::string& error) {
    std::string bytes = WithoutSauce(file);
    if (bytes.size() % RowBytes) {
        error = "a .BIN holds whole rows of 160 bytes; this one has " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    int rows = int(bytes.size() / RowBytes);
    // Checked before the image is touched, so a failed import leaves the caller's image as it was.
    for (int r = image.rows + 1; r <= rows; ++r)
        for (int c = 1; c <= Columns; ++c) {
            size_t k = size_t(r - 1) * RowBytes + (c - 1) * 2;
            if (!IsBlankCell(uint8_t(bytes[k]), uint8_t(bytes[k + 1]))) {
                error = "row " + std::to_string(r) + " column " + std::to_string(c) + " lies below the " +
                        std::to_string(image.rows) + " rows of " + image.name;
                return false;
            }
        }
    // Blanks every cell first, since a shorter file overwrites only the leading rows.
    image.Resize(image.rows);
    size_t n = std::min(bytes.size(), image.bytes.size());
    std::memcpy(image.bytes.data(), bytes.data(), n);
    return true;
}

// VGA colour order to ANSI colour order and back (the same swap both ways).
static const int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static void PutLE16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

// SAUCE text fields have a fixed width: longer text is cut, shorter text padded with spaces.
static std::string Field(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

bool ExportAns(const Image& image, std::string& out, std::string& error) {
    out = "\x1b[0m";
    // No attribute byte equals -1, so the first cell is sure to write its colours.
    int current = -1;
    for (int r = 1; r <= image.rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            uint8_t ch = image.Char(r, c), attr = image.Attr(r, c);
            if (ch == 0x00) ch = 0x20;  // both show as an empty cell
            // Readers take these codes as line feed, carriage return, end of file and escape, so
            // they would not be drawn. On failure out holds the part written so far.
            if (ch == 0x0A || ch == 0x0D || ch == 0x1A || ch == 0x1B) {
                error = image.name + " row " + std::to_string(r) + " column " + std::to_string(c) +
                        ": character " + std::to_string(ch) + " cannot stand in an .ANS";
                return false;
            }
            if (attr != current) {
                // Starts from a reset because bold and blink are only ever switched on here;
                // without it they would leak into later cells. Attribute 1Eh becomes
                // ESC[0;1;33;44m: bold, 6 swapped to 3, 1 swapped to 4.
                out += "\x1b[0;";
                if (attr & 0x08) out += "1;";
                if (attr & 0x80) out += "5;";
                out += "3" + std::to_string(AnsiColour[attr & 7]) + ";4" + std::to_string(AnsiColour[(attr >> 4) & 7]) + "m";
                current = attr;
            }
            out += char(ch);
        }
        out += "\r\n";
    }
    out += "\x1b[0m";
    // Taken before the end-of-file mark, so the record states the length of the picture text
    // alone.
    size_t fileSize = out.size();
    out += '\x1A';
    char date[9];
    time_t now = time(nullptr);
    strftime(date, sizeof date, "%Y%m%d", gmtime(&now));
    out += "SAUCE00";
    out += Field(image.name, 35);
    out += Field(GROUP_NAME, 20);  // the author and the group
    out += Field(GROUP_NAME, 20);
    out += date;
    out += char(fileSize & 0xFF);
    out += char((fileSize >> 8) & 0xFF);
    out += char((fileSize >> 16) & 0xFF);
    out += char((fileSize >> 24) & 0xFF);
    out += char(1);  // character data
    out += char(1);  // ANSi
    PutLE16(out, Columns);
    PutLE16(out, uint16_t(image.rows));
    PutLE16(out, 0);
    PutLE16(out, 0);
    out += char(0);     // no comments
    out += char(0x04);  // 9-pixel letter spacing, as the VGA draws the cells
    std::string font = "IBM VGA";
    // Zero padding to 22 brings the record to exactly 128 bytes, the size WithoutSauce counts back
    // from the end.
    font.resize(22, '\0');
    out += font;
    return true;
}

// Plays the file on a small terminal: a 0-based cursor and a current colour, with 1 added for the
// image's 1-based cells. Cells not drawn stay blank. The image is cleared at the start, so after
// an error it holds what was drawn until then.
bool ImportAns(const std::string& file, Image& image, std::string& error) {
    std::string bytes = WithoutSauce(file);
    image.Resize(image.rows);
    int row = 0, col = 0, savedRow = 0, savedCol = 0;
    // Set after drawing in column 80; the wrap waits for the next character. A full row followed
    // by CR LF therefore moves down one row, not two.
    bool pendingWrap = false;
    int fg = 7, bg = 0;
    bool bold = false, blink = false;
    // Reads the colour state at each call. ESC[0;1;33;44m gives fg 6, bg 1 and bold, so 10h + 06h
    // + 08h = 1Eh.
    auto attr = [&] { return uint8_t((blink ? 0x80 : 0) | bg << 4 | fg | (bold ? 8 : 0)); };
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = uint8_t(bytes[i]);
        if (b == 0x1A) break;
        if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t j = i + 2;
            std::string params;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?'))
                params += bytes[j++];
            // A sequence cut off by the end of the file ends the import with success, keeping what
            // was drawn.
            if (j >= bytes.size()) break;
            char final = bytes[j];
            i = j;
            std::vector<int> p;
            // Sequences with '?' keep an empty parameter list, so a final 'm' changes no colour.
            if (params.empty() || params[0] != '?') {
                size_t start = 0;
                while (true) {
                    size_t semi = params.find(';', start);
                    std::string part = params.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                    // -1 marks an omitted number so that arg can put the command's default there:
                    // ESC[;5H goes to row 1, column 5. ESC[m yields a single -1, which counts as 0
                    // and resets the colours.
                    p.push_back(part.empty() ? -1 : atoi(part.c_str()));
                    if (semi == std::string::npos) break;
                    start = semi + 1;
                }
            }
            auto arg = [&](size_t k, int dflt) { return k < p.size() && p[k] >= 0 ? p[k] : dflt; };
            switch (final) {
            case 'm':
                for (size_t k = 0; k < p.size(); ++k) {
                    int v = p[k] < 0 ? 0 : p[k];
                    if (v == 0) fg = 7, bg = 0, bold = false, blink = false;
                    else if (v == 1) bold = true;
                    else if (v == 5) blink = true;
                    else if (v == 22) bold = false;
                    else if (v == 25) blink = false;
                    else if (v >= 30 && v <= 37) fg = AnsiColour[v - 30];
                    else if (v == 39) fg = 7;
                    else if (v >= 40 && v <= 47) bg = AnsiColour[v - 40];
                    else if (v == 49) bg = 0;
                    else if (v >= 90 && v <= 97) fg = AnsiColour[v - 90], bold = true;
                    else if (v >= 100 && v <= 107) bg = AnsiColour[v - 100], blink = true;
                }
                break;
            case 'H': case 'f': row = arg(0, 1) - 1, col = arg(1, 1) - 1, pendingWrap = false; break;
            case 'A': row -= arg(0, 1), pendingWrap = false; break;
            case 'B': row += arg(0, 1), pendingWrap = false; break;
            case 'C': col += arg(0, 1), pendingWrap = false; break;
            case 'D': col -= arg(0, 1), pendingWrap = false; break;
            case 's': savedRow = row, savedCol = col; break;
            case 'u': row = savedRow, col = savedCol, pendingWrap = false; break;
            case 'J':
                if (arg(0, 0) == 2) image.Resize(image.rows), row = col = 0, pendingWrap = false;
                break;
            case 'K':
                // Blanks from the cursor to the row's end in 07h, not in the current colour, and
                // leaves the cursor in place.
                for (int c = col; c < Columns && row < image.rows; ++c) image.Char(row + 1, c + 1) = ' ', image.Attr(row + 1, c + 1) = 0x07;
                break;
            default: break;  // modes and the like change nothing in the picture
            }
            // The row has no lower clamp: a cursor below the image is legal until something
            // visible is drawn there.
            row = std::max(0, row);
            col = std::max(0, std::min(Columns - 1, col));
            continue;
        }
        if (b == '\r') {
            col = 0, pendingWrap = false;
            continue;
        }
        if (b == '\n') {
            ++row, pendingWrap = false;
            continue;
        }
        if (pendingWrap) ++row, col = 0, pendingWrap = false;
        if (row >= image.rows) {
            // Below the image a space on black passes in any foreground, as nothing shows: 0Fh is
            // accepted, 1Fh is refused.
            if (!IsBlankCell(b, attr()) && !(b == ' ' && (attr() & 0x70) == 0)) {
                error = "row " + std::to_string(row + 1) + " lies below the " + std::to_string(image.rows) + " rows of " +
                        image.name;
                return false;
            }
        } else {
            image.Char(row + 1, col + 1) = b;
            image.Attr(row + 1, col + 1) = attr();
        }
        if (col == Columns - 1)
            pendingWrap = true;
        else
            ++col;
    }
    return true;
}

}  // namespace assetc
