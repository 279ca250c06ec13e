// The art checker: every cell that the programs write over or rely on, every
// size, and the glyph rules. Each message names the screen, row and column.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/assetc/core/assets.h"

namespace assetc {

std::vector<std::string> CheckAssets(const Assets& assets);
// Whether the programs need this cell's background black (the title's level
// bars light a cell only there), so a drawing tool keeps it so.
bool KeepsBlackBackground(const std::string& screen, int row, int column);
std::vector<std::string> CheckSong(const std::vector<uint8_t>& song);
std::vector<std::string> CheckBlocks(const std::vector<uint8_t>& applyBlock, const std::vector<uint8_t>& requesterBlock);

}  // namespace assetc
