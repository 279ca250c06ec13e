// The two programs' read-only data blocks, every piece at its offset.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/assetc/core/assets.h"

namespace assetc {

// The song as the score compiler wrote it; false, with a reason, unless it has the song's size.
bool ReadSong(const std::string& path, std::vector<uint8_t>& song, std::string& error);

std::vector<uint8_t> BuildApplyBlock(const Assets& assets, const std::vector<uint8_t>& song);
std::vector<uint8_t> BuildRequesterBlock(const Assets& assets, const std::vector<uint8_t>& song);

// The host build's copy of a block: a C++ source defining ProgramData,
// ProgramDataBytes and ProgramName.
std::string DataSource(const std::vector<uint8_t>& block, const std::string& programName);

}  // namespace assetc
