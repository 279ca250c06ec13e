// The group's boards as its group file lists them: the screens that list them are
// checked against it.
#pragma once
#include <string>
#include <vector>

namespace assetc {

struct Board {
    std::string name, number, kind;
};

// False, with the group file's message, when it cannot be read.
bool LoadBoards(std::vector<Board>& boards, std::string& error);

}  // namespace assetc
