#include "frontends/terminal/dropfile.h"
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace terminal {

namespace {
const size_t MaxName = 40;
const size_t MaxDropfileBytes = 64 * 1024;  // a DOOR.SYS is about 1 KB

// Code page 437's letters 80h-9Fh as the plain letters they carry: bytes that
// an 8-bit terminal takes for C1 controls (9Bh is CSI) never go out.
const char C1Letters[33] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPf";

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool Number(const std::string& s, long& n) {
    std::string t = Trim(s);
    if (t.empty() || t.size() > 9 || strspn(t.c_str(), "0123456789") != t.size()) return false;
    n = strtol(t.c_str(), nullptr, 10);
    return true;
}

// A name goes to the caller's screen and the sysop's log, never into a path:
// control bytes are dropped, letters in the C1 range lose their accents.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : Trim(s)) {
        if (c >= 0x80 && c < 0xA0) out += C1Letters[c - 0x80];
        else if ((c >= 0x20 && c < 0x7F) || c >= 0xA0) out += char(c);
        if (out.size() == MaxName) break;
    }
    return out;
}

long NumberOr0(const std::string& s) {
    long n;
    return Number(s, n) ? n : 0;
}

bool ReadDoor32(const std::vector<std::string>& l, Dropfile& d, std::string& error) {
    long comm, handle, baud, minutes;
    if (l.size() < 9 || !Number(l[0], comm) || comm > 2 || !Number(l[1], handle) || !Number(l[2], baud) ||
        !Number(l[8], minutes)) {
        error = "not a DOOR32.SYS: lines 1-3 and 9 must be numbers (comm type 0-2, handle, baud, minutes left)";
        return false;
    }
    d.comm = comm == 0 ? Dropfile::Local : comm == 1 ? Dropfile::Serial : Dropfile::Telnet;
    d.handle = int(handle);
    d.baud = baud;
    d.caller = Printable(Trim(l[6]).empty() ? l[5] : l[6]);  // the handle, else the real name
    d.secondsLeft = minutes * 60;
    d.node = l.size() > 10 ? NumberOr0(l[10]) : 0;
    return true;
}

bool ReadDoorSys(const std::vector<std::string>& l, Dropfile& d, std::string& error) {
    long baud, seconds, minutes;
    if (l.size() < 19 || !Number(l[1], baud)) {
        error = "not a DOOR.SYS: it needs at least 19 lines, the baud rate on line 2";
        return false;
    }
    // Line 18 counts seconds, line 19 minutes: the seconds are the finer.
    if (Number(l[17], seconds)) d.secondsLeft = seconds;
    else if (Number(l[18], minutes)) d.secondsLeft = minutes * 60;
    else {
        error = "DOOR.SYS: no time left on line 18 or 19";
        return false;
    }
    d.comm = Trim(l[0]) == "COM0:" ? Dropfile::Local : Dropfile::Serial;
    d.baud = baud;
    std::string alias = l.size() > 35 ? Trim(l[35]) : std::string();
    d.caller = Printable(alias.empty() ? l[9] : alias);
    d.node = NumberOr0(l[3]);
    return true;
}
}  // namespace

bool LoadDropfile(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK: a FIFO opens at once (and is then refused) even with no writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read it: ") + strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) error = "not a regular file";
    text.clear();
    char buffer[4096];
    while (ok) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read it: ") + strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (text.size() + size_t(n) > MaxDropfileBytes) {
            error = "larger than 64 KiB: no dropfile";
            ok = false;
        } else {
            text.append(buffer, size_t(n));
        }
    }
    close(fd);
    return ok;
}

bool ReadDropfile(const std::string& text, Dropfile& out, std::string& error) {
    std::vector<std::string> lines = SplitLines(text);
    out = Dropfile{};
    if (lines.empty()) {
        error = "the dropfile is empty";
        return false;
    }
    std::string first = Trim(lines[0]);
    if (first.size() >= 4 && strncasecmp(first.c_str(), "COM", 3) == 0 && first.back() == ':')
        return ReadDoorSys(lines, out, error);
    return ReadDoor32(lines, out, error);
}

}  // namespace terminal
