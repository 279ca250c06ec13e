// songc OUT.hsc SCORE...: compiles the score files into the song block, or
// songc --check SONG.hsc: checks a built song against the layout.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "tools/songc/score.h"

namespace {

int Check(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> song((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems = songc::CheckSong(song);
    for (const std::string& p : problems) fprintf(stderr, "songc: %s: %s\n", path, p.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    if (argc < 3) {
        fprintf(stderr, "usage: songc OUT.hsc SCORE... | songc --check SONG.hsc\n");
        return 2;
    }
    songc::Score score;
    std::string error;
    for (int i = 2; i < argc; i++)
        if (!songc::ReadScore(argv[i], score, error)) {
            fprintf(stderr, "songc: %s\n", error.c_str());
            return 1;
        }
    std::vector<uint8_t> song;
    if (!songc::Compile(score, song, error)) {
        fprintf(stderr, "songc: %s\n", error.c_str());
        return 1;
    }
    // Written whole under another name first, so a failed run leaves no song
    // that the block builder would take.
    std::string out = argv[1], part = out + ".part";
    std::filesystem::remove(out);
    {
        std::ofstream f(part, std::ios::binary);
        f.write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
        if (!f) {
            fprintf(stderr, "songc: cannot write %s\n", part.c_str());
            return 1;
        }
    }
    std::filesystem::rename(part, out);
    return 0;
}
