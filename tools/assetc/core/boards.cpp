#include "tools/assetc/core/boards.h"
#include "tools/assetc/core/assets.h"
#include "tools/group/group_file.h"

namespace assetc {

bool LoadBoards(std::vector<Board>& boards, std::string& error) {
    group::GroupFile g;
    if (!group::LoadGroupFile(GroupDir + "/group.toml", g, error)) return false;
    boards.clear();
    for (const group::Board& b : g.boards) boards.push_back({b.name, b.number, b.kind});
    return true;
}

}  // namespace assetc
