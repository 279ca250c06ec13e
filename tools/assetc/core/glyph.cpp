/*
 * Converts a logo glyph between its text picture and an array of 0 and 1. ParseGlyph checks the
 * shape strictly and names the first bad line; FormatGlyph writes the same layout back, so both
 * must keep the index y * GlyphSize + x.
 */
#include "tools/assetc/core/glyph.h"
#include <sstream>
#include <vector>

namespace assetc {

bool ParseGlyph(const std::string& source, const std::string& file, Glyph& glyph, std::string& error) {
    std::istringstream in(source);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        // A CR left from CR LF would make the row 31 characters long and fail the width check.
        // Blank lines at the end are then dropped before counting.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    if (rows.size() != size_t(GlyphSize)) {
        error = file + ": expected 30 lines, found " + std::to_string(rows.size());
        return false;
    }
    for (int y = 0; y < GlyphSize; ++y) {
        if (rows[y].size() != size_t(GlyphSize)) {
            error = file + ":" + std::to_string(y + 1) + ": expected 30 characters";
            return false;
        }
        for (int x = 0; x < GlyphSize; ++x) {
            char c = rows[y][x];
            if (c != '#' && c != '.') {
                error = file + ":" + std::to_string(y + 1) + ": column " + std::to_string(x + 1) +
                        ": expected '#' or '.'";
                return false;
            }
            // Cells are stored while checking, so a bad character leaves the earlier ones already
            // written.
            glyph[y * GlyphSize + x] = c == '#' ? 1 : 0;
        }
    }
    return true;
}

std::string FormatGlyph(const Glyph& glyph) {
    std::string out;
    for (int y = 0; y < GlyphSize; ++y) {
        for (int x = 0; x < GlyphSize; ++x) out += glyph[y * GlyphSize + x] ? '#' : '.';
        out += '\n';
    }
    return out;
}

}  // namespace assetc
