#include "tools/assetc/core/assets.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include "tools/assetc/core/boards.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/screen_source.h"

namespace assetc {

std::string GroupDir = GROUP_DIR;

std::string TakeFolderOptions(std::vector<std::string>& args) {
    std::string assetsDir = ASSETS_DIR;
    while (args.size() >= 2 && (args[0] == "--assets" || args[0] == "--group")) {
        (args[0] == "--assets" ? assetsDir : GroupDir) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    return assetsDir;
}

// The group's own file when it has one, else the assets' file.
static std::string GroupFirst(const std::string& dir, const std::string& relative) {
    if (!GroupDir.empty() && std::filesystem::exists(GroupDir + "/" + relative)) return GroupDir + "/" + relative;
    return dir + "/" + relative;
}

std::string ScreenPath(const std::string& dir, const std::string& name) {
    return GroupFirst(dir, "screens/" + name + ".screen");
}
std::string GlyphPath(const std::string& dir, char letter) { return GroupFirst(dir, std::string("glyphs/") + letter + ".glyph"); }

bool ReadFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    contents = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return bool(out);
}

bool LoadScreen(const std::string& dir, const std::string& name, Image& image, std::string& error) {
    const ScreenSlot* slot = FindSlot(name);
    if (!slot) {
        error = name + ": no such screen";
        return false;
    }
    std::string path = ScreenPath(dir, name), source;
    if (!ReadFile(path, source)) {
        error = path + ": cannot read";
        return false;
    }
    if (!ParseScreen(source, path, image, error)) return false;
    if (image.name != name) {
        error = path + ": names screen " + image.name + ", expected " + name;
        return false;
    }
    if (image.rows != slot->rows) {
        error = path + ": " + name + " has " + std::to_string(image.rows) + " rows, expected " +
                std::to_string(slot->rows);
        return false;
    }
    std::vector<Board> boards;
    return LoadBoards(boards, error) && StampBoardRows(image, boards, error);
}

// A row the source at `path` draws as a {board} row, which the image still shows
// as that row showed its board, goes back as the source wrote it: a screen loaded
// and saved (an import, a word drawn into it) keeps its list of boards.
static void KeepBoardRows(const std::string& path, Image& image) {
    std::string source, error;
    Image old;
    std::vector<Board> boards;
    if (!ReadFile(path, source) || !ParseScreen(source, path, old, error) || old.rows != image.rows ||
        !LoadBoards(boards, error))
        return;
    Image shown = old;
    if (!StampBoardRows(shown, boards, error)) return;
    for (int r = 1; r <= image.rows; ++r) {
        bool boardRow = false, same = true;
        for (int c = 1; c <= Columns; ++c) {
            boardRow = boardRow || old.Char(r, c) != shown.Char(r, c);
            same = same && image.Char(r, c) == shown.Char(r, c);
        }
        if (boardRow && same)
            for (int c = 1; c <= Columns; ++c) image.Char(r, c) = old.Char(r, c);
    }
}

bool SaveScreen(const std::string& dir, const Image& image, std::string& error) {
    // A group with a screens/ folder of its own keeps every screen it brings in there.
    std::string path = !GroupDir.empty() && std::filesystem::is_directory(GroupDir + "/screens")
                           ? GroupDir + "/screens/" + image.name + ".screen"
                           : ScreenPath(dir, image.name);
    Image kept = image;
    KeepBoardRows(ScreenPath(dir, image.name), kept);  // the source it was loaded from
    if (!WriteFile(path, FormatScreen(kept))) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

bool LoadAssets(const std::string& dir, Assets& assets, std::vector<std::string>& errors) {
    size_t before = errors.size();
    for (int i = 0; i < ScreenSlotCount; ++i) {
        Image image;
        std::string error;
        if (LoadScreen(dir, ScreenSlots[i].name, image, error))
            assets.screens[image.name] = image;
        else
            errors.push_back(error);
    }
    for (char letter : GlyphLetters()) {
        std::string path = GlyphPath(dir, letter), source, error;
        Glyph glyph{};
        if (!ReadFile(path, source))
            errors.push_back(path + ": cannot read");
        else if (!ParseGlyph(source, path, glyph, error))
            errors.push_back(error);
        else
            assets.glyphs[letter] = glyph;
    }
    return errors.size() == before;
}

}  // namespace assetc
