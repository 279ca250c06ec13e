#include "tools/group/stamp.h"
#include "base/cp437.h"

namespace group {

std::vector<std::u32string> SplitLines(const std::u32string& text) {
    std::vector<std::u32string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(U'\n', at);
        if (end == std::u32string::npos) end = text.size();
        std::u32string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == U'\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

namespace {

// One source line with its fields put in; board fields from `board` (may be null
// when the line has none). `number` names the source line in messages.
bool StampLine(const std::u32string& line, const Fields& fields, const Board* board, int number,
               std::u32string& out, std::string& error) {
    out.clear();
    const std::string where = "line " + std::to_string(number) + ": ";
    for (size_t i = 0; i < line.size();) {
        if (line[i] != U'{') {
            if (line[i] == U'}') return error = where + "a } without its {", false;
            out += line[i++];
            continue;
        }
        size_t close = line.find(U'}', i);
        if (close == std::u32string::npos) return error = where + "a { without its }", false;
        std::u32string inside = line.substr(i + 1, close - i - 1);
        size_t blanks = inside.find_last_not_of(U' ') + 1;
        std::string name = base::EncodeUtf8(inside.substr(0, blanks));
        bool padded = blanks != inside.size();
        std::string value;
        Fields boardFields = board ? BoardFields(*board) : Fields{};
        if (boardFields.count(name)) value = boardFields.at(name);
        else if (fields.count(name)) value = fields.at(name);
        else return error = where + "no field {" + name + "}", false;
        bool ok;
        std::u32string text = base::DecodeUtf8(value, ok);
        size_t width = close - i + 1;
        if (padded && text.size() > width)
            return error = where + "\"" + value + "\" is wider than {" + name + "}'s " + std::to_string(width) +
                           " columns", false;
        out += text;
        if (padded) out.append(width - text.size(), U' ');
        i = close + 1;
    }
    return true;
}


}  // namespace

bool HasBoardField(const std::u32string& line) {
    for (const char* name : {"{board", "{label", "{number", "{kind", "{role"}) {
        bool ok;
        if (line.find(base::DecodeUtf8(name, ok)) != std::u32string::npos) return true;
    }
    return false;
}

bool Stamp(const std::u32string& source, const Fields& fields, const std::vector<Board>& boards,
           std::vector<std::u32string>& lines, std::string& error) {
    lines.clear();
    std::vector<std::u32string> sourceLines = SplitLines(source);
    for (size_t n = 0; n < sourceLines.size(); ++n) {
        const std::u32string& line = sourceLines[n];
        std::u32string out;
        if (!HasBoardField(line)) {
            if (!StampLine(line, fields, nullptr, int(n + 1), out, error)) return false;
            lines.push_back(out);
            continue;
        }
        for (const Board& b : boards) {
            if (!StampLine(line, fields, &b, int(n + 1), out, error)) return false;
            lines.push_back(out);
        }
    }
    return true;
}

}  // namespace group
