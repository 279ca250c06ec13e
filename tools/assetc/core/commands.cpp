#include "tools/assetc/core/commands.h"
#include <cstdio>
#include <filesystem>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/blocks.h"
#include "tools/assetc/core/checker.h"

namespace assetc {

static int Report(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) fprintf(stderr, "assetc: %s\n", m.c_str());
    return messages.empty() ? 0 : 1;
}

static bool LoadChecked(const std::string& assetsDir, Assets& assets) {
    std::vector<std::string> errors;
    if (!LoadAssets(assetsDir, assets, errors)) return Report(errors), false;
    errors = CheckAssets(assets);
    return Report(errors) == 0;
}

// Writes a file only when its contents change, so the programs are not relinked
// after every edit of an unrelated asset.
static bool WriteIfChanged(const std::string& path, const std::string& contents) {
    std::string old;
    if (ReadFile(path, old) && old == contents) return true;
    return WriteFile(path, contents);
}

static int Build(const std::string& assetsDir, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return Report({"usage: build DATA_DIR [SONG.hsc]"});
    Assets assets;
    if (!LoadChecked(assetsDir, assets)) return 1;
    std::vector<uint8_t> song = SilentSong();
    std::string error;
    if (args.size() == 3 && !ReadSong(args[2], song, error)) return Report({error});
    if (Report(CheckSong(song))) return 1;
    std::vector<uint8_t> applyBlock = BuildApplyBlock(assets, song);
    std::vector<uint8_t> requesterBlock = BuildRequesterBlock(assets, song);
    if (Report(CheckBlocks(applyBlock, requesterBlock))) return 1;
    const std::string dir = args[1];
    std::filesystem::create_directories(dir);
    if (!WriteIfChanged(dir + "/apply.dat", std::string(applyBlock.begin(), applyBlock.end())) ||
        !WriteIfChanged(dir + "/requester.dat", std::string(requesterBlock.begin(), requesterBlock.end())) ||
        !WriteIfChanged(dir + "/apply_data.cpp", DataSource(applyBlock, "APPLY")) ||
        !WriteIfChanged(dir + "/requester_data.cpp", DataSource(requesterBlock, "REQUESTR")))
        return Report({dir + ": cannot write the data blocks"});
    return 0;
}

int RunCommand(const std::string& assetsDir, const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (command == "build") return Build(assetsDir, args);
    if (command == "check") {
        Assets assets;
        return LoadChecked(assetsDir, assets) ? 0 : 1;
    }
    return Report({"unknown command " + command});
}

}  // namespace assetc
