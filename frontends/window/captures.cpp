#include "frontends/window/captures.h"
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include "frontends/common/outputs.h"
#include "frontends/common/png.h"
#include "frontends/common/wav.h"

namespace frontend {

void Captures::SetName(const char* command) {
    command_ = command;
    const char* slash = strrchr(command, '/');
    base_ = slash ? slash + 1 : command;  // the program as it was started: apply, snx-requester
    if (base_.empty()) base_ = "capture";
}

std::string Captures::Claim(const char* extension) {
    char name[64];
    for (int n = 1; n <= 999; n++) {
        snprintf(name, sizeof name, "%s_%03d.%s", base_.c_str(), n, extension);
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) {
            OutputFailed(name);
            return "";
        }
    }
    OutputFailed(base_ + "_001." + extension + " .. " + name);  // every name taken: "File exists"
    return "";
}

void Captures::Wrote(const char* what, const std::string& name) {
    fprintf(stderr, "%s: %s %s\n", command_.c_str(), what, name.c_str());
    written_.push_back(name);
}

// The name was claimed with an empty file: it goes again with the failure.
void Captures::Unwritten(const std::string& name) {
    OutputFailed(name);
    unlink(name.c_str());
}

void Captures::Screenshot(const host::Frame& frame) {
    std::string name = Claim("png");
    if (name.empty()) return;
    if (WritePng(frame, name)) Wrote("screenshot", name);
    else Unwritten(name);
}

void Captures::ToggleRecording(int rate) {
    if (recording_) {
        StopRecording();
        return;
    }
    recording_ = true;
    rate_ = rate;
    sound_.clear();
    fprintf(stderr, "%s: recording the sound (Ctrl+F6 again stops)\n", command_.c_str());
}

void Captures::Record(const std::vector<int16_t>& sound) {
    if (recording_) sound_.insert(sound_.end(), sound.begin(), sound.end());
}

void Captures::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    std::string name = Claim("wav");
    if (name.empty()) return;
    if (WriteWav(name, sound_, rate_)) Wrote("sound", name);
    else Unwritten(name);
    sound_.clear();
}

}  // namespace frontend
