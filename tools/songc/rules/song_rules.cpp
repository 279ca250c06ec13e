#include "tools/songc/rules/song_rules.h"
#include <cstdio>
#include "platform/host/machine.h"
#include "platform/pc.h"
#include "replay/hsc_format.h"
#include "replay/music.h"
#include "replay/music_state.h"

namespace songrules {

const Limits SongLimits = {110, 130, 30, 60, 6, 20, 110};

namespace {

const double TickHz = host::PitHz / 65536;
// Ten minutes and more: a song that has not looped by then never will.
const uint64_t LongestTicks = 10000;

void Start(const std::vector<uint8_t>& song) {
    host::Reset(host::MachineOptions{}, song.data(), uint32_t(song.size()));
    MusicStart(pc::DataBlock(), 0);
}

uint8_t State(int byte) {
    uint8_t s[MusicStateSize];
    MusicGetState(s);
    return s[byte];
}

std::string Seconds(double s) {
    char text[32];
    snprintf(text, sizeof text, "%.1f s", s);
    return text;
}
std::string N(int n) { return std::to_string(n); }

Report Length(const std::vector<uint8_t>& song, const Limits& l) {
    Report r{"length", "it plays " + N(int(l.loopFrom)) + "-" + N(int(l.loopTo)) +
                           " s, then loops back to a pattern after the set-up one", {}, ""};
    Start(song);
    uint64_t ticks = 0;
    uint8_t order = 0;
    while (State(StateLoops) == 0 && State(StateHalted) == 0 && ticks < LongestTicks) {
        order = State(StateOrder);
        host::AdvanceTicks(1);
        ticks++;
    }
    double seconds = ticks / TickHz;
    r.found = "it loops after " + Seconds(seconds) + " at order position " + N(order) + ", back to " +
              N(State(StateOrder));
    if (State(StateHalted))
        r.messages.push_back("it stops after " + Seconds(seconds) + ": the order list leads to no pattern");
    else if (State(StateLoops) == 0)
        r.messages.push_back("it plays " + Seconds(seconds) + " without looping");
    else {
        if (seconds < l.loopFrom)
            r.messages.push_back("it loops after " + Seconds(seconds) + ", sooner than " + N(int(l.loopFrom)) + " s");
        else if (seconds > l.loopTo)
            r.messages.push_back("it loops after " + Seconds(seconds) + ", later than " + N(int(l.loopTo)) + " s");
        uint8_t back = State(StateOrder);
        if (back == 0) r.messages.push_back("the loop goes back to the set-up pattern (order position 0)");
        else if (back >= order)
            r.messages.push_back("the loop goes on at order position " + N(back) + ", not back from " + N(order));
    }
    return r;
}

Report KeyOns(const std::vector<uint8_t>& song, const Limits& l) {
    Report r{"key-ons", "every channel keys at least " + N(l.keyOns) + " notes in the first " + N(l.keyOnSeconds) + " s",
             {}, ""};
    Start(song);
    host::AdvanceTicks(uint64_t(l.keyOnSeconds * TickHz) + 1);
    int keyOns[hsc::Channels] = {};
    uint8_t last[hsc::Channels] = {};
    for (const host::OplWrite& w : host::OplWrites())
        if (w.reg >= 0xB0 && w.reg < 0xB0 + hsc::Channels) {
            int ch = w.reg - 0xB0;
            if ((w.value & 0x20) && !(last[ch] & 0x20)) keyOns[ch]++;
            last[ch] = w.value;
        }
    int fewest = 0;
    for (int ch = 0; ch < hsc::Channels; ch++) {
        if (keyOns[ch] < l.keyOns) r.messages.push_back("channel " + N(ch + 1) + " keys " + N(keyOns[ch]) + " notes");
        if (keyOns[ch] < keyOns[fewest]) fewest = ch;
    }
    r.found = "channel " + N(fewest + 1) + " keys the fewest, " + N(keyOns[fewest]);
    return r;
}

// A channel sounds in a second when its level shows above 0 in any of its ticks.
Report Sounding(const std::vector<uint8_t>& song, const Limits& l) {
    Report r{"sounding", "at least " + N(l.channels) + " of the " + N(hsc::Channels) +
                             " channels sound in every second from " + N(l.soundFrom) + " to " + N(l.soundTo) + " s",
             {}, ""};
    int quietest = hsc::Channels;
    Start(song);
    host::AdvanceTicks(uint64_t(l.soundFrom * TickHz));
    // Seconds that break it, in runs: "seconds 20-45: as few as 3 channels".
    int runFrom = -1, fewest = 0;
    auto endRun = [&](int second) {
        if (runFrom < 0) return;
        r.messages.push_back((runFrom == second - 1 ? "second " + N(runFrom) : "seconds " + N(runFrom) + "-" + N(second - 1)) +
                             ": " + (runFrom == second - 1 ? "" : "as few as ") + N(fewest) + " channels sound");
        runFrom = -1;
    };
    for (int second = l.soundFrom; second < l.soundTo; second++) {
        bool lit[hsc::Channels] = {};
        for (int t = 0; t < 18; t++) {
            host::AdvanceTicks(1);
            for (int ch = 0; ch < hsc::Channels; ch++) {
                uint8_t level = State(StateLevels + ch);
                lit[ch] |= level != 0xFF && level > 0;
            }
        }
        int channels = 0;
        for (bool b : lit) channels += b;
        if (channels < quietest) quietest = channels;
        if (channels >= l.channels) {
            endRun(second);
        } else if (runFrom < 0) {
            runFrom = second, fewest = channels;
        } else if (channels < fewest) {
            fewest = channels;
        }
    }
    endRun(l.soundTo);
    r.found = "as few as " + N(quietest) + " channels sound in a second";
    return r;
}

}  // namespace

std::vector<Report> CheckPlayed(const std::vector<uint8_t>& song, const Limits& limits) {
    return {Length(song, limits), KeyOns(song, limits), Sounding(song, limits)};
}

}  // namespace songrules
