// Handmade modules for the replay tests, and the song on the emulated PC.
#pragma once
#include <stdint.h>
#include <array>
#include <vector>
#include "replay/hsc_format.h"

namespace replaytest {

struct Module {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(hsc::SongBytes, 0);
    // Instrument n: carrier level (40h) as given, everything else a plain held sine.
    void Instrument(uint8_t n, uint8_t carrierLevel, uint8_t connection = 0);
    // Order list from position 0, the rest end markers.
    void Orders(const std::vector<uint8_t>& orders);
    void Cell(uint8_t pattern, uint8_t row, uint8_t channel, uint8_t note, uint8_t effect = 0);
};

// A fresh emulated PC with the module as its data block, and MusicStart on it.
void Start(const std::vector<uint8_t>& module);
std::array<uint8_t, 40> State();
std::vector<uint8_t> ReadSong();  // the built song, DATA_DIR/groupsong.hsc

}  // namespace replaytest
