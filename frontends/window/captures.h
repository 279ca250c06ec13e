// What the window's capture keys write, as DOSBox's do: Ctrl+F5 the frame as a
// PNG, Ctrl+F6 the sound from now until pressed again as a WAV. Into the
// current directory, under names that never replace a file (apply_001.png,
// apply_002.png, ...); each is announced on stderr.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "platform/host/machine.h"

namespace frontend {

class Captures {
public:
    void SetName(const char* command);  // argv[0]: the names are its last part's
    void Screenshot(const host::Frame& frame);
    void ToggleRecording(int rate);
    void Record(const std::vector<int16_t>& sound);  // while recording, the sound of each frame
    void StopRecording();
    const std::vector<std::string>& Written() const { return written_; }  // the files, in order

private:
    // The first free name of the series; the file is made at once, so no other
    // writer can take it in between.
    std::string Claim(const char* extension);
    void Wrote(const char* what, const std::string& name);
    void Unwritten(const std::string& name);
    std::string command_ = "", base_ = "capture";
    bool recording_ = false;
    int rate_ = 0;
    std::vector<int16_t> sound_;
    std::vector<std::string> written_;
};

}  // namespace frontend
