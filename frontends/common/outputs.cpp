#include "frontends/common/outputs.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace frontend {

namespace {
std::string Command = "";
bool Failed = false;
}  // namespace

void ResetOutputs(const char* command) {
    Command = command;
    Failed = false;
}

void OutputFailed(const std::string& path) {
    const char* why = errno ? strerror(errno) : "write failed";
    fprintf(stderr, "%s: cannot write %s: %s\n", Command.c_str(), path.c_str(), why);
    Failed = true;
}

bool AnyOutputFailed() { return Failed; }

bool CloseOutput(FILE* f, bool written) {
    int error = errno;
    bool closed = fclose(f) == 0;
    if (!written) errno = error;
    return written && closed;
}

}  // namespace frontend
