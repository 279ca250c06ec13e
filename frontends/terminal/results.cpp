#include "frontends/terminal/results.h"
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include "platform/host/machine.h"
#include "base/cp437.h"

namespace terminal {

namespace {
const int MaxSameName = 100000;  // NAME-99999.EXT: past that a file is not kept

bool Whole(const host::DosFileMade& m) { return m.handles == 0 && !m.failed; }

// A copy where the folder takes no hard link: created anew, never over a file.
// EEXIST when the name is taken.
bool CopyNew(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return false;
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        int e = errno;
        close(in);
        errno = e;
        return false;
    }
    char buffer[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t k = write(out, buffer + done, size_t(n - done));
            if (k < 0 && errno == EINTR) continue;
            ok = k > 0;
            done += k;
        }
        if (!ok) break;
    }
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok) {
        unlink(to.c_str());
        errno = EIO;
    }
    return ok;
}

// Moves `name` from the call's folder into dir under the first name free
// there; a hard link claims the name and fails when it is taken, so two
// nodes keeping a file of the same name at once never meet.
bool Keep(const CallFolder& f, const std::string& name, std::string& kept) {
    const std::string from = f.work + "/" + name;
    for (int nth = 1; nth < MaxSameName; nth++) {
        kept = KeptName(name, nth);
        const std::string to = f.dir + "/" + kept;
        if (link(from.c_str(), to.c_str()) == 0 || (errno != EEXIST && CopyNew(from, to))) {
            unlink(from.c_str());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void RemoveFolder(const std::string& path) {
    if (DIR* d = opendir(path.c_str())) {
        while (struct dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) unlink((path + "/" + e->d_name).c_str());
        }
        closedir(d);
    }
    rmdir(path.c_str());
}
}  // namespace

bool OpenCallFolder(const std::string& dir, bool overwrite, CallFolder& out) {
    out.dir = dir;
    out.work = dir;
    if (overwrite) return true;
    // A dot keeps it out of a plain listing; mkdtemp makes it 0700, for the door alone.
    std::string path = dir + "/.call-XXXXXX";
    if (!mkdtemp(&path[0])) return false;
    out.work = path;
    return true;
}

std::string KeptName(const std::string& name, int nth) {
    if (nth <= 1) return name;
    size_t dot = name.find('.');
    std::string number = "-" + std::to_string(nth);
    return dot == std::string::npos ? name + number : name.substr(0, dot) + number + name.substr(dot);
}

std::vector<std::string> CollectResults(const CallFolder& f) {
    std::vector<std::string> kept;
    const bool own = f.work != f.dir;
    for (const host::DosFileMade& m : host::DosFilesMade()) {
        std::string name;
        if (!Whole(m)) {
            if (!own) unlink((f.dir + "/" + m.name).c_str());  // goes with the folder otherwise
        } else if (!own) {
            kept.push_back(m.name);
        } else if (Keep(f, m.name, name)) {
            kept.push_back(name);
        }
    }
    if (own) RemoveFolder(f.work);
    return kept;
}

std::string CallLogLine(const std::string& when, long node, const std::string& caller, const std::string& program,
                        int code, const std::vector<std::string>& kept) {
    std::string name;
    for (unsigned char c : caller) name += base::EncodeUtf8(base::Cp437ToUnicode(c));
    std::string files;
    for (const std::string& k : kept) files += (files.empty() ? "" : " ") + k;
    return when + "\t" + std::to_string(node) + "\t" + name + "\t" + program + "\t" + std::to_string(code) + "\t" +
           (files.empty() ? "-" : files) + "\n";
}

// One write(2) in append mode: lines of nodes that end at once do not mix.
bool AppendCallLog(const std::string& dir, const std::string& line) {
    const std::string path = dir + "/" + CallsLog;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ssize_t n = write(fd, line.data(), line.size());
    return close(fd) == 0 && n == ssize_t(line.size());
}

std::string LocalTimeNow() {
    time_t now = time(nullptr);
    struct tm t;
    char text[40];
    if (!localtime_r(&now, &t) || strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &t) == 0) return "?";
    return text;
}

}  // namespace terminal
