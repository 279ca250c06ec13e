// Runs the song for ten virtual minutes, so callgrind can count the
// instructions of each timer tick:
//   valgrind --tool=callgrind --toggle-collect='player::Tick()' replay_tick_bench
#include <cstdio>
#include "platform/host/machine.h"
#include "replay/music.h"
#include "tests/replay/modules.h"

int main() {
    replaytest::Start(replaytest::ReadSong());
    const uint64_t ticks = 10920;  // 10 minutes
    host::AdvanceTicks(ticks);
    MusicStop();
    printf("%llu ticks, %zu OPL2 writes\n", (unsigned long long)ticks, host::OplWrites().size());
    return 0;
}
