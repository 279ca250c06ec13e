// The score: a readable text form of the song that songc compiles into the
// module layout of replay/hsc_format.h. assets/song/README.md describes it.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>

namespace songc {

// One cell as the module stores it.
struct Cell {
    uint8_t note = 0, effect = 0;
};

struct Score {
    uint8_t speed = 2;                                  // ticks a row
    std::map<std::string, int> instruments;             // name -> number 0..127
    std::vector<std::vector<uint8_t>> instrumentBytes;  // 12 bytes each, by number
    std::map<std::string, int> channels;                // name -> channel 0..8
    std::vector<std::string> channelInstrument;         // start instrument of each channel
    std::map<std::string, std::vector<std::string>> phrases;  // name -> tokens
    struct Pattern {
        std::string name;
        std::map<int, std::vector<std::string>> tracks;  // channel -> tokens
        int line = 0;
    };
    std::vector<Pattern> patterns;                      // patterns 1.. of the module
    std::vector<std::string> order;                     // pattern names
    std::string loop;                                   // pattern name the song goes on at
};

// Reads one score file into the score; false with a message "file:line: ...".
bool ReadScore(const std::string& path, Score& score, std::string& error);
// Builds the whole song block (module and the zero tail).
bool Compile(const Score& score, std::vector<uint8_t>& song, std::string& error);
// Checks a song block against the layout; every problem found, empty when right.
std::vector<std::string> CheckSong(const std::vector<uint8_t>& song);

}  // namespace songc
