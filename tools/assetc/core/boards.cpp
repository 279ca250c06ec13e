#include "tools/assetc/core/boards.h"
#include "base/cp437.h"
#include "tools/assetc/core/assets.h"
#include "tools/group/stamp.h"

namespace assetc {

bool LoadBoards(std::vector<Board>& boards, std::string& error) {
    group::GroupFile g;
    if (!group::LoadGroupFile(GroupDir + "/group.toml", g, error)) return false;
    boards = g.boards;
    return true;
}

bool StampBoardRows(Image& image, const std::vector<Board>& boards, std::string& error) {
    std::vector<int> rows;
    std::vector<std::u32string> texts;
    for (int r = 1; r <= image.rows; ++r) {
        std::u32string text;
        for (int c = 1; c <= Columns; ++c) text += base::Cp437ToUnicode(image.Char(r, c));
        if (group::HasBoardField(text)) rows.push_back(r), texts.push_back(text);
    }
    if (rows.empty()) return true;
    const std::string where = image.name + " rows " + std::to_string(rows.front()) + "-" + std::to_string(rows.back());
    if (boards.size() > rows.size())
        return error = image.name + ": " + std::to_string(boards.size()) + " boards in the group file, but the art has " +
                       std::to_string(rows.size()) + " board rows for them (" + where + ")",
               false;
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = rows[k];
        if (k >= boards.size()) {
            for (int c = 1; c <= Columns; ++c) image.Char(r, c) = 0x20, image.Attr(r, c) = 0x07;
            continue;
        }
        std::vector<std::u32string> out;
        std::string why;
        if (!group::Stamp(texts[k] + U"\n", {}, {boards[k]}, out, why))
            return error = image.name + " row " + std::to_string(r) + ": " + why, false;
        std::u32string line = out[0];
        if (line.size() > size_t(Columns))
            return error = image.name + " row " + std::to_string(r) + ": the board " + boards[k].name + " takes " +
                           std::to_string(line.size()) + " cells, the row 80",
                   false;
        for (int c = 1; c <= Columns; ++c) {
            uint8_t code = 0x20;
            if (size_t(c) <= line.size() && !base::UnicodeToCp437(line[c - 1], code))
                return error = image.name + " row " + std::to_string(r) + ": the board " + boards[k].name +
                               " has a character code page 437 lacks",
                       false;
            image.Char(r, c) = code;
        }
    }
    return true;
}

}  // namespace assetc
