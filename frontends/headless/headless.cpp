#include "frontends/headless/headless.h"
#include <stdio.h>
#include "frontends/common/outputs.h"
#include "frontends/common/signals.h"
#include "frontends/common/wav.h"

namespace frontend {

namespace {
const int WavRate = 44100;
}

int RunHeadless(const Settings& s, const Program& program) {
    host::Reset(s.machine, program.data, program.dataBytes);
    ScheduleKeyScript(s.actions, 0, s.keyLine);
    std::vector<int16_t> sound, part;
    CatchEndSignals();
    host::OnRetrace([&] {
        CheckEndSignal();
        if (s.wav.empty()) return;
        host::RenderSound(part, WavRate);
        sound.insert(sound.end(), part.begin(), part.end());
    });
    int code = RunProgram(program.main);
    if (!s.screen.empty() && !WriteScreen(s.screen)) OutputFailed(s.screen);
    if (!s.wav.empty()) {
        host::RenderSound(part, WavRate);
        sound.insert(sound.end(), part.begin(), part.end());
        if (!WriteWav(s.wav, sound, WavRate)) OutputFailed(s.wav);
    }
    return code;
}

}  // namespace frontend
