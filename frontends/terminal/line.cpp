#include "frontends/terminal/line.h"
#include <errno.h>
#include <stdint.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace terminal {

namespace {
const int WriteSliceMs = 100;  // a full line is asked about this often
const uint8_t Iac = 0xFF, Sb = 0xFA, Se = 0xF0, Will = 0xFB, Dont = 0xFE;
enum TelnetState { Data, Command, Option, Sub, SubCommand };

// Telnet's commands are the board's business: the caller's bytes go on, an
// escaped FFh as one FFh, everything else (options, subnegotiations) dropped.
std::string StripTelnet(int& state, const char* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; i++) {
        uint8_t c = uint8_t(p[i]);
        switch (state) {
            case Data:
                if (c == Iac) state = Command;
                else out += char(c);
                break;
            case Command:
                if (c == Iac) {
                    out += char(c);
                    state = Data;
                } else if (c == Sb) {
                    state = Sub;
                } else {
                    state = c >= Will && c <= Dont ? Option : Data;
                }
                break;
            case Option: state = Data; break;
            case Sub: state = c == Iac ? SubCommand : Sub; break;
            case SubCommand: state = c == Se ? Data : Sub; break;
        }
    }
    return out;
}
}  // namespace

bool IsSocket(int fd) {
    struct stat st;
    return fd > 2 && fcntl(fd, F_GETFD) != -1 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

void OpenLine(Line& line) {
    struct stat st;
    line.socket = fstat(line.out, &st) == 0 && S_ISSOCK(st.st_mode);
    // Anything else waits for room without blocking: the file's flags are the
    // board's too, so they are put back at the end.
    if (!line.socket) {
        line.savedFlags = fcntl(line.out, F_GETFL);
        if (line.savedFlags != -1) fcntl(line.out, F_SETFL, line.savedFlags | O_NONBLOCK);
    }
}

void CloseLine(Line& line) {
    if (line.savedFlags != -1) fcntl(line.out, F_SETFL, line.savedFlags);
    line.savedFlags = -1;
}

LineResult LineWrite(Line& line, const std::string& bytes, bool (*giveUp)()) {
    std::string doubled;
    const std::string* data = &bytes;
    if (line.telnet && bytes.find(char(Iac)) != std::string::npos) {
        for (char c : bytes) {
            doubled += c;
            if (uint8_t(c) == Iac) doubled += c;
        }
        data = &doubled;
    }
    size_t done = 0;
    while (done < data->size()) {
        const char* p = data->data() + done;
        const size_t left = data->size() - done;
        ssize_t n = line.socket ? send(line.out, p, left, MSG_DONTWAIT | MSG_NOSIGNAL) : write(line.out, p, left);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return LineResult::Closed;
        if (n == 0) return LineResult::Closed;
        // The line is full (or a signal came): wait for room a slice at a time,
        // asking between the slices whether to go on waiting at all.
        if (giveUp()) return LineResult::GaveUp;
        struct pollfd w = {line.out, POLLOUT, 0};
        poll(&w, 1, WriteSliceMs);  // the next write tells what came of it
    }
    return LineResult::Done;
}

LineResult LineRead(Line& line, double seconds, std::string& bytes) {
    struct pollfd p = {line.in, POLLIN, 0};
    int ready = poll(&p, 1, seconds > 0 ? int(seconds * 1000 + 0.5) : 0);
    if (ready < 0) return errno == EINTR ? LineResult::Done : LineResult::Closed;
    if (ready == 0) return LineResult::Done;
    char buffer[4096];
    ssize_t n = read(line.in, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return LineResult::Done;
    if (n <= 0) return LineResult::Closed;  // end of input, or EIO from a hung-up terminal
    if (line.telnet) bytes += StripTelnet(line.telnetState, buffer, size_t(n));
    else bytes.append(buffer, size_t(n));
    return LineResult::Done;
}

}  // namespace terminal
