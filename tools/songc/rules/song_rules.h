// The rules the group's song keeps as it plays, measured on the emulated PC from
// MusicStart on: how long it plays before it loops, how busy each channel is in
// the first minute, how many channels sound through the middle (the title's
// level bars show them). One table of limits, read by `songc --lint` and by the
// song's test.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace songrules {

struct Limits {
    double loopFrom, loopTo;       // seconds it plays before the order list goes back
    int keyOns, keyOnSeconds;      // key-ons every channel makes in the first seconds
    int channels, soundFrom, soundTo;  // channels sounding in every second from..to
};
extern const Limits SongLimits;

struct Report {
    const char* id;
    std::string words;                  // the rule with its numbers
    std::vector<std::string> messages;  // where the song breaks it; empty when kept
    std::string found;                  // what was measured, kept or not
};

// Plays the song (a whole song block, as songc writes it) and checks each rule.
std::vector<Report> CheckPlayed(const std::vector<uint8_t>& song, const Limits& limits = SongLimits);

}  // namespace songrules
