// assetc: turns the asset sources into the programs' data blocks, checks them,
// renders previews and moves screens in and out of the artists' formats.
//
// --group DIR takes another group folder than the build's own: its screens and
// glyphs replace the assets' (tools/assetc/core/assets.h).
//
//   assetc [--assets DIR] build DATA_DIR SONG.hsc     apply.dat, requester.dat and their .cpp
//   assetc [--assets DIR] check
//   assetc [--assets DIR] lint [--release DIR]         every rule in words, and what breaks it
//   assetc [--assets DIR] preview OUTDIR [FONT_ROM]
//   assetc preview-text FILE OUT.png [FONT_ROM]        a DOS text as a viewer shows it
//   assetc [--assets DIR] icon LETTER OUT.png SIZE RRGGBB  a logo letter as an icon
//   assetc [--assets DIR] export-bin|export-ans SCREEN FILE
//   assetc [--assets DIR] import-bin|import-ans SCREEN FILE
#include <cstdio>
#include <string>
#include <vector>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assetsDir = assetc::TakeFolderOptions(args);
    if (args.empty()) {
        fprintf(stderr, "usage: assetc [--assets DIR] [--group DIR] build|check|lint|preview|preview-text|icon|export-bin|export-ans|import-bin|import-ans ...\n");
        return 2;
    }
    return assetc::RunCommand(assetsDir, args);
}
