// songc OUT.hsc SCORE...: compiles the score files into the song block;
// songc --check SONG.hsc: checks a built song against the layout;
// songc --lint SONG.hsc | SCORE...: plays a song (built, or compiled from its
// score on the spot) and says each of its rules in words with what breaks it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "tools/songc/rules/song_rules.h"
#include "tools/songc/score.h"

namespace {

bool ReadSong(const std::string& path, std::vector<uint8_t>& song) {
    std::ifstream in(path, std::ios::binary);
    song.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bool(in) || in.eof();
}

int Check(const char* path) {
    std::vector<uint8_t> song;
    if (!ReadSong(path, song)) return fprintf(stderr, "songc: cannot read %s\n", path), 1;
    std::vector<std::string> problems = songc::CheckSong(song);
    for (const std::string& p : problems) fprintf(stderr, "songc: %s: %s\n", path, p.c_str());
    return problems.empty() ? 0 : 1;
}

bool Compile(const std::vector<std::string>& scores, std::vector<uint8_t>& song) {
    songc::Score score;
    std::string error;
    for (const std::string& path : scores)
        if (!songc::ReadScore(path, score, error)) return fprintf(stderr, "songc: %s\n", error.c_str()), false;
    if (!songc::Compile(score, song, error)) return fprintf(stderr, "songc: %s\n", error.c_str()), false;
    return true;
}

void Say(const char* tag, const std::string& id, const std::string& words, const std::vector<std::string>& messages,
         const std::string& found = "") {
    printf("%-5s %s: %s\n", tag, id.c_str(), words.c_str());
    for (const std::string& m : messages) printf("        %s\n", m.c_str());
    if (!found.empty()) printf("        (%s)\n", found.c_str());
}

// The layout first: a song that breaks it is not played.
int Lint(const std::vector<std::string>& inputs) {
    std::vector<uint8_t> song;
    bool built = inputs.size() == 1 && std::filesystem::path(inputs[0]).extension() == ".hsc";
    if (built ? !ReadSong(inputs[0], song) : !Compile(inputs, song))
        return built ? (fprintf(stderr, "songc: cannot read %s\n", inputs[0].c_str()), 1) : 1;
    std::vector<std::string> layout = songc::CheckSong(song);
    Say(layout.empty() ? "ok" : "FAIL", "layout", "the song block's size, its order list and its cells as the kit reads them",
        layout);
    int broken = !layout.empty();
    if (layout.empty())
        for (const songrules::Report& r : songrules::CheckPlayed(song)) {
            Say(r.messages.empty() ? "ok" : "FAIL", r.id, r.words, r.messages, r.found);
            broken += !r.messages.empty();
        }
    printf("%d broken\n", broken);
    return broken ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--check") return Check(argv[2]);
    if (args.size() >= 2 && args[0] == "--lint") return Lint(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args.size() < 2 || args[0].rfind("--", 0) == 0) {
        fprintf(stderr, "usage: songc OUT.hsc SCORE... | songc --check SONG.hsc | songc --lint SONG.hsc|SCORE...\n");
        return 2;
    }
    std::vector<uint8_t> song;
    if (!Compile(std::vector<std::string>(args.begin() + 1, args.end()), song)) return 1;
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
