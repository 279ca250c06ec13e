// groupc: the group file and the text templates turned into what the builds
// include, before anything else is compiled.
//
//   groupc GROUP_DIR ASSETS_DIR OUT_DIR
//
// writes OUT_DIR/group_facts.h (the programs', the DOS stub's and the tools'
// facts: the name, the word, the texts stamped in code page 437),
// OUT_DIR/result_texts.h (the .FRM's and the .REQ's fixed lines) and
// OUT_DIR/group.cmake (the facts the build files print, the web pages' title).
// A template is GROUP_DIR/texts/NAME when the group has its own, else
// ASSETS_DIR/texts/NAME.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tools/group/generate.h"

namespace {

int Fail(const std::string& message) {
    fprintf(stderr, "groupc: %s\n", message.c_str());
    return 1;
}

// Writes only when the contents change, so a build does not recompile what
// includes the header after every edit of the group folder.
bool WriteIfChanged(const std::string& path, const std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == contents) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: groupc GROUP_DIR ASSETS_DIR OUT_DIR"), 2;
    group::Sources sources{argv[1], argv[2]};
    group::Outputs out;
    std::string error;
    if (!group::Generate(sources, out, error)) return Fail(error);
    std::filesystem::create_directories(argv[3]);
    const std::string dir = argv[3];
    if (!WriteIfChanged(dir + "/group_facts.h", out.header) ||
        !WriteIfChanged(dir + "/result_texts.h", out.resultTexts) || !WriteIfChanged(dir + "/group.cmake", out.cmake))
        return Fail(dir + ": cannot write");
    return 0;
}
