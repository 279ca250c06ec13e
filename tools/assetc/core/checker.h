// The art checker: every cell that the programs write over or rely on, every
// size, and the glyph rules, each a rule of its own that can say itself in
// words. Each message names the screen, row and column.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tools/assetc/core/assets.h"

namespace assetc {

enum class RuleKind {
    Build,  // the build stops on it: the programs would show or rely on wrong cells
    Lint,   // assetc lint fails on it; the build goes on
    Note,   // assetc lint says where it applies; nothing fails
};

struct RuleReport {
    const char* id = "";
    RuleKind kind = RuleKind::Build;
    std::string words;                  // the rule, with its screens, rows and columns
    std::vector<std::string> messages;  // where the art breaks it; empty when kept
    bool checked = true;                // false when an earlier rule left it nothing to check
};

// The build's rules: their messages, empty when the art keeps them all.
std::vector<std::string> CheckAssets(const Assets& assets);
// Every rule, the build's first. The version rule reads releaseDir/VERSION.
std::vector<RuleReport> LintAssets(const Assets& assets, const std::string& releaseDir);

// Whether the programs need this cell's background black (the title's level
// bars light a cell only there), so a drawing tool keeps it so.
bool KeepsBlackBackground(const std::string& screen, int row, int column);

std::vector<std::string> CheckSong(const std::vector<uint8_t>& song);
std::vector<std::string> CheckBlocks(const std::vector<uint8_t>& applyBlock, const std::vector<uint8_t>& requesterBlock);

}  // namespace assetc
