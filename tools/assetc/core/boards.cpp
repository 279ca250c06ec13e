#include "tools/assetc/core/boards.h"
#include "tools/common/regex.h"
#include "assets/boards.h"

namespace assetc {

bool LoadBoards(std::vector<Board>& boards, std::string& error) {
    // "Name:" filled to 12 characters, the number, a space and "[ROLE]".
    const std::regex line("([^:]+): +(\\S+) \\[([A-Z]+)\\]");
    boards.clear();
    for (const char* text : BoardLines) {
        std::cmatch m;
        if (!std::regex_match(text, m, line)) {
            error = std::string("assets/boards.h: not a board line: ") + text;
            return false;
        }
        boards.push_back({m[1], m[2], m[3]});
    }
    return true;
}

}  // namespace assetc
