#include "tests/replay/modules.h"
#include <fstream>
#include <iterator>
#include "platform/host/machine.h"
#include "replay/music.h"

namespace replaytest {

void Module::Instrument(uint8_t n, uint8_t carrierLevel, uint8_t connection) {
    uint8_t* b = &bytes[n * hsc::InstrumentBytes];
    b[hsc::CarrierChar] = b[hsc::ModulatorChar] = 0x21;  // held, multiple 1
    b[hsc::CarrierLevel] = carrierLevel;
    b[hsc::ModulatorLevel] = 0x20;
    b[hsc::CarrierAttack] = b[hsc::ModulatorAttack] = 0xF2;
    b[hsc::CarrierSustain] = b[hsc::ModulatorSustain] = 0x13;
    b[hsc::Connection] = connection;
}

void Module::Orders(const std::vector<uint8_t>& orders) {
    for (int i = 0; i < hsc::OrderCount; i++)
        bytes[hsc::OrdersAt + i] = i < int(orders.size()) ? orders[i] : hsc::OrderEnd;
}

void Module::Cell(uint8_t pattern, uint8_t row, uint8_t channel, uint8_t note, uint8_t effect) {
    uint16_t at = hsc::CellAt(pattern, row, channel);
    bytes[at] = note;
    bytes[at + 1] = effect;
}

void Start(const std::vector<uint8_t>& module) {
    host::Reset(host::MachineOptions{}, module.data(), uint32_t(module.size()));
    MusicStart(pc::DataBlock(), 0);
}

std::array<uint8_t, 40> State() {
    std::array<uint8_t, 40> s;
    MusicGetState(s.data());
    return s;
}

std::vector<uint8_t> ReadSong() {
    std::ifstream in(DATA_DIR "/groupsong.hsc", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace replaytest
