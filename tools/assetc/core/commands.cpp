/*
 * Runs one asset tool command and returns its exit status: 0 for success, 1 for failure with the
 * reasons printed. RunCommand picks the handler from the first argument, and each handler checks
 * its own argument count before it touches a file. The handlers pass messages to Report, whose
 * result doubles as the exit status. Building stops at the first broken rule set, before any
 * output is written, while previewing and importing do their work first and report the art's rules
 * last. Linting goes on past a failed load so that it can show how each rule fared.
 */
#include "tools/assetc/core/commands.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include "tools/assetc/core/assets.h"
#include "tools/assetc/core/blocks.h"
#include "tools/assetc/core/catalog.h"
#include "tools/assetc/core/checker.h"
#include "tools/assetc/core/exchange.h"
#include "tools/assetc/core/preview.h"
#include "tools/assetc/core/vga_font.h"
#include "assets/layout.h"
#include "group_facts.h"  // generated from the group folder: where the letters stand

namespace assetc {

// Turns a list of messages into an exit status, so a caller can print and leave in one statement.
// An empty list prints nothing and gives 0, which lets the result of a checker be passed straight
// in; one or more messages give 1.
static int Report(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) fprintf(stderr, "assetc: %s\n", m.c_str());
    return messages.empty() ? 0 : 1;
}

static bool LoadChecked(const std::string& assetsDir, Assets& assets) {
    std::vector<std::string> errors;
    // The comma prints the errors, drops Report's status and returns false. The rules are not run
    // on assets that failed to load.
    if (!LoadAssets(assetsDir, assets, errors)) return Report(errors), false;
    errors = CheckAssets(assets);
    return Report(errors) == 0;
}

// Writes a file only when its contents change, so the programs are not relinked
// after every edit of an unrelated asset.
static bool WriteIfChanged(const std::string& path, const std::string& contents) {
    std::string old;
    // A file that cannot be read, such as one not yet built, counts as changed and goes on to the
    // write.
    if (ReadFile(path, old) && old == contents) return true;
    return WriteFile(path, contents);
}

// args[0] is the command's own name, so three entries mean two operands. Assets, song and finished
// blocks are each checked before the output directory is created, so a failed check leaves the
// data files of an earlier build as they were.
static int Build(const std::string& assetsDir, const std::vector<std::string>& args) {
    if (args.size() != 3) return Report({"usage: build DATA_DIR SONG.hsc"});
    Assets assets;
    if (!LoadChecked(assetsDir, assets)) return 1;
    std::vector<uint8_t> song;
    std::string error;
    if (!ReadSong(args[2], song, error)) return Report({error});
    // Report gives 1 when it printed something, so a true condition here means the song broke a
    // rule.
    if (Report(CheckSong(song))) return 1;
    std::vector<uint8_t> applyBlock = BuildApplyBlock(assets, song);
    std::vector<uint8_t> requesterBlock = BuildRequesterBlock(assets, song);
    if (Report(CheckBlocks(applyBlock, requesterBlock))) return 1;
    const std::string dir = args[1];
    std::filesystem::create_directories(dir);
    // The chain stops at the first write that fails. Files written before it stay, so the
    // directory can then hold a mix of new and old data.
    if (!WriteIfChanged(dir + "/apply.dat", std::string(applyBlock.begin(), applyBlock.end())) ||
        !WriteIfChanged(dir + "/requester.dat", std::string(requesterBlock.begin(), requesterBlock.end())) ||
        !WriteIfChanged(dir + "/apply_data.cpp", DataSource(applyBlock, "APPLY")) ||
        !WriteIfChanged(dir + "/requester_data.cpp", DataSource(requesterBlock, "REQUESTR")))
        return Report({dir + ": cannot write the data blocks"});
    return 0;
}

// The logo intro's letters as it places them, white on black, twice the size.
static bool PreviewGlyphs(const Assets& assets, const std::string& path, std::string& error) {
    const int x0[] = {LOGO_LETTER_X};
    const int width = 640, height = 80;
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 0);
    for (int k = 0; k < LOGO_WORD_LENGTH; ++k) {
        const Glyph& g = assets.glyphs.at(LogoLetter(k));
        for (int y = 0; y < GlyphSize; ++y)
            for (int x = 0; x < GlyphSize; ++x) {
                if (!g[y * GlyphSize + x]) continue;
                int px = x0[k] + 2 + x, py = 5 + y;
                // A column past the 320-wide screen comes out at the left, one row lower: px 322
                // on row 12 becomes px 2 on row 13.
                if (px >= 320) px -= 320, ++py;  // as the intro's unclipped drawing wraps
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // Three bytes a pixel, rows of 640 pixels. For px 10, py 5, dx 1 and dy 0
                        // the offset is (10 * 640 + 21) * 3 = 19263.
                        uint8_t* p = &rgb[((size_t(py * 2 + dy) * width) + px * 2 + dx) * 3];
                        p[0] = 255, p[1] = 60, p[2] = 40;
                    }
            }
    }
    return WritePng(path, width, height, rgb, error);
}

static int Preview(const std::string& assetsDir, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return Report({"usage: preview OUTDIR [FONT_ROM]"});
    Assets assets;
    std::vector<std::string> errors;
    // Only a source that fails to load stops the preview here. The rules wait until the pictures
    // are written, so art that breaks them can still be looked at.
    if (!LoadAssets(assetsDir, assets, errors)) return Report(errors);
    std::vector<uint8_t> font;
    std::string error;
    if (!LoadVgaFont(args.size() == 3 ? args[2] : DefaultFontRom, font, error)) return Report({error});
    std::filesystem::create_directories(args[1]);
    for (int i = 0; i < ScreenSlotCount; ++i) {
        const ScreenSlot& slot = ScreenSlots[i];
        // apply shows colour 2 as dark grey from the title until the farewell's end.
        bool grey = slot.program == ApplyProgram && std::string(slot.name) != "FarewellScreen";
        const Image& image = assets.screens.at(slot.name);
        std::vector<uint8_t> rgb = RenderImage(image, font, TextPalette(grey));
        // Each character cell is 9 pixels wide and 16 high, so 80 columns by 25 rows make a
        // picture of 720 by 400. WritePng is given the same size that the rendered pixels must
        // have.
        if (!WritePng(args[1] + "/" + slot.name + ".png", Columns * 9, image.rows * 16, rgb, error)) return Report({error});
    }
    if (!PreviewGlyphs(assets, args[1] + "/LogoGlyphs.png", error)) return Report({error});
    // The pictures are already on disk, but the command still returns 1 when the art breaks a
    // rule.
    return Report(CheckAssets(assets));
}

// A DOS text (an .NFO, a FILE_ID.DIZ) as a text viewer shows it at 80 columns:
// light grey on black, every line of it.
static int PreviewText(const std::vector<std::string>& args) {
    if (args.size() < 3 || args.size() > 4) return Report({"usage: preview-text FILE OUT.png [FONT_ROM]"});
    std::string text;
    if (!ReadFile(args[1], text)) return Report({args[1] + ": cannot read"});
    std::vector<std::string> lines;
    // Each pass takes one line and steps over its newline. A newline at the very end adds no extra
    // row: "a\n" gives one line, "a\n\n" gives two.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // DOS lines end in CR LF. The split leaves the CR on the line, where it would be drawn as
        // a character and count towards the width.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // This bound keeps the column within the image when the characters are stored below.
        if (line.size() > size_t(Columns)) return Report({args[1] + ": a line wider than 80 columns"});
        lines.push_back(line);
        at = end + 1;
    }
    Image image;
    // An empty file has no lines, but the image still gets one row, so there is something to
    // render.
    image.Resize(std::max<int>(int(lines.size()), 1));
    // Rows and columns of the image count from 1, those of the strings from 0. The cast keeps
    // codes above 127, such as box-drawing characters, positive.
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t c = 0; c < lines[r].size(); ++c) image.Char(int(r + 1), int(c + 1)) = uint8_t(lines[r][c]);
    std::vector<uint8_t> font;
    std::string error;
    if (!LoadVgaFont(args.size() == 4 ? args[3] : DefaultFontRom, font, error)) return Report({error});
    std::vector<uint8_t> rgb = RenderImage(image, font, TextPalette(false));
    if (!WritePng(args[2], Columns * 9, image.rows * 16, rgb, error)) return Report({error});
    return 0;
}

// A program's icon: one logo letter twice its size, centred by its ink in a square
// of SIZE pixels, in the colour RRGGBB on black.
static int Icon(const std::string& assetsDir, const std::vector<std::string>& args) {
    unsigned rgb = 0;
    int size = 0;
    if (args.size() != 5 || args[1].size() != 1 || sscanf(args[3].c_str(), "%d", &size) != 1 ||
        sscanf(args[4].c_str(), "%6x", &rgb) != 1 || args[4].size() != 6)
        return Report({"usage: icon LETTER OUT.png SIZE RRGGBB"});
    Assets assets;
    std::vector<std::string> errors;
    if (!LoadAssets(assetsDir, assets, errors)) return Report(errors);
    if (!assets.glyphs.count(args[1][0])) return Report({"no logo letter " + args[1]});
    const Glyph& g = assets.glyphs.at(args[1][0]);
    // The bounds start inside out, so the first inked pixel sets all four. If there is no ink,
    // right stays -1, which is tested below.
    int left = GlyphSize, right = -1, top = GlyphSize, bottom = -1;
    for (int y = 0; y < GlyphSize; ++y)
        for (int x = 0; x < GlyphSize; ++x)
            if (g[y * GlyphSize + x]) left = std::min(left, x), right = std::max(right, x),
                                      top = std::min(top, y), bottom = std::max(bottom, y);
    const int scale = 2, width = (right - left + 1) * scale, height = (bottom - top + 1) * scale;
    // This must come before the buffer is sized. An inked letter is at least 2 by 2 after scaling,
    // so a zero or negative size is refused here too, and the margins below cannot be negative.
    if (right < 0 || width > size || height > size) return Report({"letter " + args[1] + " does not fit the icon"});
    std::vector<uint8_t> pixels(size_t(size) * size * 3, 0);
    const int x0 = (size - width) / 2, y0 = (size - height) / 2;
    // Dividing by the scale makes two output rows, and two columns, read the same glyph pixel:
    // with top 3, y 0 and 1 read glyph row 3, y 2 and 3 read row 4.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (g[(top + y / scale) * GlyphSize + left + x / scale]) {
                uint8_t* p = &pixels[(size_t(y0 + y) * size + x0 + x) * 3];
                // The casts keep the low byte of each shift. For FF8000 the bytes are FF, then 80
                // cut from FF80, then 00.
                p[0] = uint8_t(rgb >> 16), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb);
            }
    std::string error;
    if (!WritePng(args[2], size, size, pixels, error)) return Report({error});
    return 0;
}

// Serves the four export and import commands. The command's name decides both the direction, by
// its prefix, and the format, by whether it contains "ans".
static int Exchange(const std::string& assetsDir, const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (args.size() != 3) return Report({"usage: " + command + " SCREEN FILE"});
    const ScreenSlot* slot = FindSlot(args[1]);
    if (!slot) return Report({args[1] + ": no such screen"});
    bool ans = command.find("ans") != std::string::npos;
    std::string error;
    if (command.rfind("export", 0) == 0) {
        Image image;
        if (!LoadScreen(assetsDir, slot->name, image, error)) return Report({error});
        std::string out = ExportBin(image);
        if (ans && !ExportAns(image, out, error)) return Report({error});
        if (!WriteFile(args[2], out)) return Report({args[2] + ": cannot write"});
        return 0;
    }
    std::string bytes;
    if (!ReadFile(args[2], bytes)) return Report({args[2] + ": cannot read"});
    Image image;
    // The name and row count are set from the slot before the importer is given the image. Nothing
    // is saved unless the import succeeds.
    image.name = slot->name;
    image.rows = slot->rows;
    if (!(ans ? ImportAns(bytes, image, error) : ImportBin(bytes, image, error))) return Report({args[2] + ": " + error});
    if (!SaveScreen(assetsDir, image, error)) return Report({error});
    // The screen is in; say at once what the programs would find wrong with it.
    Assets assets;
    // The whole set is loaded again from disk, since the rules cover all the assets. The import is
    // not undone when a rule fails: the command returns 1 with the new screen already saved.
    std::vector<std::string> errors;
    if (!LoadAssets(assetsDir, assets, errors)) return Report(errors);
    return Report(CheckAssets(assets));
}

// Text wrapped to the terminal's 80 columns, every line after the first indented.
static std::string Wrapped(const std::string& text, size_t indent) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // Count characters, not bytes: the words carry a few UTF-8 pictures.
        auto width = [](const std::string& s) {
            size_t n = 0;
            // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character
            // stored in three bytes counts once.
            for (unsigned char c : s) n += (c & 0xC0) != 0x80;
            return n;
        };
        // The indent counts on the first line too, because the callers print a prefix there. With
        // indent 6 and 65 characters on the line, a 7-character word still fits at 79 and an
        // 8-character word moves down. A word too long for a line is left whole on its own.
        if (!line.empty() && indent + width(line) + 1 + width(word) > 79) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return out + line;
}

// Every rule in words, each with what breaks it: "ok", "FAIL" (the build or lint
// stops on it), "note" (where a rule to know applies) or "skip" (not checked,
// for the screens' sizes are wrong).
static int Lint(const std::string& assetsDir, const std::vector<std::string>& args) {
    std::string releaseDir = RELEASE_DIR;
    if (args.size() == 3 && args[1] == "--release") releaseDir = args[2];
    else if (args.size() != 1) return Report({"usage: lint [--release DIR]"});
    // A source that does not read is said first; the rules then find its screen
    // missing and check nothing else.
    Assets assets;
    std::vector<std::string> errors;
    int broken = 0, notes = 0, skipped = 0;
    if (!LoadAssets(assetsDir, assets, errors)) {
        printf("FAIL  sources: every screen and glyph source reads\n");
        for (const std::string& m : errors) printf("        %s\n", Wrapped(m, 10).c_str());
        ++broken;
    }
    std::vector<RuleReport> reports = LintAssets(assets, releaseDir);
    for (const RuleReport& r : reports) {
        // The skip test comes first, since a rule that was not checked may have no messages and
        // would otherwise read as "ok".
        const char* tag = !r.checked ? "skip" : r.messages.empty() ? "ok" : r.kind == RuleKind::Note ? "note" : "FAIL";
        broken += r.checked && !r.messages.empty() && r.kind != RuleKind::Note;
        notes += r.checked && !r.messages.empty() && r.kind == RuleKind::Note;
        skipped += !r.checked;
        printf("%-5s %s\n", tag, Wrapped(std::string(r.id) + ": " + r.words, 6).c_str());
        for (const std::string& m : r.messages) printf("        %s\n", Wrapped(m, 10).c_str());
    }
    // A failed load adds to the broken count but is not one of the counted rules.
    printf("%zu rules: %d broken, %d with notes, %d not checked\n", reports.size(), broken, notes, skipped);
    // A skipped rule fails the command as a broken one does; notes alone leave the status at 0.
    return broken || skipped ? 1 : 0;
}

// The caller must pass at least the command name, as args[0] is read before any size is tested.
// Handlers receive the full list, so their operands start at args[1].
int RunCommand(const std::string& assetsDir, const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (command == "build") return Build(assetsDir, args);
    if (command == "check") {
        Assets assets;
        return LoadChecked(assetsDir, assets) ? 0 : 1;
    }
    if (command == "lint") return Lint(assetsDir, args);
    if (command == "preview") return Preview(assetsDir, args);
    if (command == "preview-text") return PreviewText(args);
    if (command == "icon") return Icon(assetsDir, args);
    if (command == "export-bin" || command == "export-ans" || command == "import-bin" || command == "import-ans")
        return Exchange(assetsDir, args);
    return Report({"unknown command " + command});
}

}  // namespace assetc
