// The asset sources of both programs, loaded from the assets folder:
// screens/NAME.screen for every screen, glyphs/X.glyph for every logo letter.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "tools/assetc/core/glyph.h"
#include "tools/assetc/core/image.h"

namespace assetc {

struct Assets {
    std::map<std::string, Image> screens;
    std::map<char, Glyph> glyphs;
};

// The group folder (the build's own unless assetc --group names another): its
// screens/NAME.screen and glyphs/X.glyph replace the assets' files of that name.
extern std::string GroupDir;
// Takes the leading "--assets DIR" and "--group DIR" options of a tool's command
// line off `args`: the assets folder (the build's unless named) and GroupDir.
std::string TakeFolderOptions(std::vector<std::string>& args);

std::string ScreenPath(const std::string& assetsDir, const std::string& name);
std::string GlyphPath(const std::string& assetsDir, char letter);

bool ReadFile(const std::string& path, std::string& contents);
bool WriteFile(const std::string& path, const std::string& contents);

// Loads every screen of the catalog and every glyph; each problem is one message.
bool LoadAssets(const std::string& assetsDir, Assets& assets, std::vector<std::string>& errors);
bool LoadScreen(const std::string& assetsDir, const std::string& name, Image& image, std::string& error);
bool SaveScreen(const std::string& assetsDir, const Image& image, std::string& error);

}  // namespace assetc
