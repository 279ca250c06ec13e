// DOS, INT 21h: the version, the DESQview presence answer, IOCTL, the end of
// the program, and files in the working directory. A name is taken apart by
// DOS's own rules before it comes anywhere near the host: what DOS refuses fails
// to create, device names open the device (no host device is ever touched), the
// rest becomes one upper-case 8.3 name inside the working directory and nothing
// else.
#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <map>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/host/bios/int10.h"
#include "platform/host/dos/int21.h"
#include "platform/host/internal.h"
#include "platform/host/machine.h"
#include "platform/pc.h"

namespace host {

namespace {
const uint16_t ErrorPathNotFound = 3, ErrorTooManyFiles = 4, ErrorAccessDenied = 5, ErrorBadHandle = 6;
const uint16_t FirstHandle = 5;   // 0..4 are the standard devices
const size_t MaxOpenFiles = 15;   // FILES=20 less the five standard handles

const char Refused[] = " \"*+,/:;<=>?[\\]|";
const char* const Devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};

struct OpenFile {
    int fd;        // -1 for a device
    bool console;  // CON: output goes to the screen as DOS writes it
    std::string path;
    std::string name;  // on disk, in the working directory
};
std::map<uint16_t, OpenFile> Open;
std::vector<DosFileMade> Made;  // in the order first created

DosFileMade& MadeRecord(const std::string& name) {
    for (DosFileMade& m : Made) {
        if (m.name == name) return m;
    }
    Made.push_back(DosFileMade{name, 0, false});
    return Made.back();
}

void WriteFailed(const OpenFile& f) {
    if (f.fd >= 0) MadeRecord(f.name).failed = true;
}
uint64_t DiskFree;
uint32_t Calls[DosCallKinds];
std::vector<uint16_t> WriteSizes;

// Counts the call and finds the fault planned for it, if any.
const DosFault* Called(DosCall call) {
    uint32_t nth = ++Calls[int(call)];
    for (const DosFault& f : Options().dosFaults) {
        if (f.call == call && f.nth == nth) return &f;
    }
    return nullptr;
}

bool IsDevice(const std::string& base) {
    for (const char* d : Devices) {
        if (base == d) return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

uint16_t NewHandle() {
    uint16_t h = FirstHandle;
    while (Open.count(h)) h++;
    return h;
}

// INT 21h AX=4400h: the device information word of an open handle; false for a
// handle that is not open.
bool DeviceInformation(uint16_t handle, uint16_t& info) {
    auto it = Open.find(handle);
    if (it == Open.end()) return false;
    // A device: bit 7, and for CON the console input and output bits; a file on
    // drive C: the drive number.
    info = it->second.fd < 0 ? uint16_t(it->second.console ? 0x80D3 : 0x8084) : 0x0002;
    return true;
}
// A DOS name on the host's disk. The browser's file system takes UTF-8 names
// only and turns any other byte into U+FFFD: there each byte 80h..FFh is the
// character of its number (U+0080..U+00FF), which keeps it whole for the page to
// read back. Elsewhere the name's bytes are the file's name.
std::string HostFileName(const std::string& dosName) {
#ifdef __EMSCRIPTEN__
    std::string out;
    for (unsigned char c : dosName) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
#else
    return dosName;
#endif
}
}  // namespace

DosName ParseDosName(const std::string& name, std::string& onDisk) {
    std::string base, ext;
    bool dot = false;
    for (unsigned char c : name) {
        if (c == '.') {
            if (dot) return DosName::Refused;
            dot = true;
            continue;
        }
        if (c < 0x20 || strchr(Refused, c)) return DosName::Refused;
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
        std::string& part = dot ? ext : base;
        // DOS cuts a longer name down to 8.3 rather than refusing it.
        if (part.size() < (dot ? 3u : 8u)) part += char(c);
    }
    if (base.empty()) return DosName::Refused;
    if (IsDevice(base)) {
        onDisk = base;
        return DosName::Device;
    }
    onDisk = ext.empty() ? base : base + "." + ext;
    return DosName::File;
}

void ResetDos() {
    for (auto& f : Open) {
        if (f.second.fd >= 0) close(f.second.fd);
    }
    Open.clear();
    Made.clear();
    DiskFree = Options().diskFreeBytes;
    for (uint32_t& c : Calls) c = 0;
    WriteSizes.clear();
}

uint64_t DiskFreeBytes() { return DiskFree; }
uint32_t DosCalls(DosCall call) { return Calls[int(call)]; }
const std::vector<uint16_t>& DosWriteSizes() { return WriteSizes; }
const std::vector<DosFileMade>& DosFilesMade() { return Made; }

bool ParseDosFault(const std::string& text, DosFault& out) {
    static const std::pair<const char*, DosCall> kinds[] = {
        {"create", DosCall::Create}, {"write", DosCall::Write}, {"close", DosCall::Close},
        {"ioctl", DosCall::DeviceInfo}, {"short", DosCall::Write},
    };
    size_t colon1 = text.find(':'), colon2 = text.find(':', colon1 + 1);
    if (colon1 == std::string::npos || colon2 == std::string::npos) return false;
    std::string kind = text.substr(0, colon1);
    auto number = [](const std::string& s, uint32_t limit, uint32_t& n) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        n = uint32_t(std::stoul(s));
        return n <= limit;
    };
    uint32_t nth, value;
    if (!number(text.substr(colon1 + 1, colon2 - colon1 - 1), 65535, nth) || nth == 0) return false;
    if (!number(text.substr(colon2 + 1), 65535, value)) return false;
    for (const auto& k : kinds) {
        if (kind != k.first) continue;
        out = DosFault{k.second, nth, uint16_t(value)};
        if (kind == "short") {
            out.shortWrite = true;
            out.code = 0;
            out.bytes = uint16_t(value);
        } else if (value == 0) {
            return false;  // error 0 would be success
        }
        return true;
    }
    return false;
}

void Int21(pc::Regs& r) {
    switch (r.ax >> 8) {
        case 0x2B:
            // DESQview answers its own "set date" call with AL=0; DOS finds the
            // date invalid and says FFh.
            if (r.ax == 0x2B01 && r.cx == 0x4445 && r.dx == 0x5351 && Options().profile == Profile::DesqView) {
                r.ax = 0x2B00;
                r.bx = 0x020A;  // version 2.10
            } else {
                r.ax = uint16_t((r.ax & 0xFF00) | 0xFF);
            }
            break;
        case 0x30: r.ax = 0x1606; r.bx = 0; r.cx = 0; break;  // DOS 6.22
        case 0x44:  // IOCTL: only "get device information" is asked for
            if (r.ax == 0x4400) {
                if (const DosFault* f = Called(DosCall::DeviceInfo)) {
                    r.ax = f->code;
                    r.flags |= pc::CarryFlag;
                    break;
                }
            }
            if (r.ax == 0x4400 && DeviceInformation(r.bx, r.dx)) {
                r.ax = r.dx;
                r.flags &= uint16_t(~pc::CarryFlag);
            } else {
                r.ax = r.ax == 0x4400 ? 6 : 1;  // invalid handle, invalid function
                r.flags |= pc::CarryFlag;
            }
            break;
        case 0x4C: pc::Exit(uint8_t(r.ax));
        default: Unemulated("INT 21h", r.ax);
    }
}

void DiscardOpenFiles() {
    for (auto& f : Open) {
        if (f.second.fd < 0) continue;
        close(f.second.fd);
        unlink(f.second.path.c_str());
        const std::string& name = f.second.name;
        Made.erase(std::remove_if(Made.begin(), Made.end(), [&](const DosFileMade& m) { return m.name == name; }),
                   Made.end());
    }
    Open.clear();
}

}  // namespace host

namespace pc {

uint16_t DosCreate(const char* name, uint16_t& handle) {
    using namespace host;
    std::string onDisk;
    DosName kind = ParseDosName(name, onDisk);
    // A planned failure leaves the disk as it was, a file of that name included.
    if (const DosFault* f = Called(DosCall::Create)) return f->code;
    if (kind == DosName::Refused) return ErrorPathNotFound;
    if (Open.size() >= MaxOpenFiles) return ErrorTooManyFiles;
    if (kind == DosName::Device) {
        handle = NewHandle();
        Open[handle] = OpenFile{-1, onDisk == "CON", std::string(), onDisk};
        return 0;
    }
    std::string path = Options().dosDir + "/" + HostFileName(onDisk);
    // A directory, a device or a read-only file of that name is in the way (a
    // device is not even opened). A symbolic link is not followed and a file with
    // a second hard link is not written through: either would let a planted name
    // overwrite a file elsewhere. The file is emptied only once it is known to be
    // our own. A new file is for its owner alone: an application holds a name
    // and a phone number.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ErrorAccessDenied;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return errno == ENOENT ? ErrorPathNotFound : ErrorAccessDenied;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) || st.st_nlink > 1 ||
        ftruncate(fd, 0) != 0) {
        close(fd);
        return ErrorAccessDenied;
    }
    if (DiskFree <= UINT64_MAX - uint64_t(st.st_size)) DiskFree += uint64_t(st.st_size);  // emptied
    handle = NewHandle();
    Open[handle] = OpenFile{fd, false, path, onDisk};
    DosFileMade& made = MadeRecord(onDisk);
    made.handles++;
    made.failed = false;  // what failed before went with the old contents
    return 0;
}

// A full disk takes what fits and says so only by the count: CF clear, AX < CX.
uint16_t DosWrite(uint16_t handle, const void* data, uint16_t n, uint16_t& written) {
    using namespace host;
    written = 0;
    WriteSizes.push_back(n);
    const DosFault* fault = Called(DosCall::Write);
    auto it = Open.find(handle);
    if (it == Open.end()) return ErrorBadHandle;
    OpenFile& f = it->second;
    if (fault && !fault->shortWrite) {
        WriteFailed(f);
        return fault->code;
    }
    if (f.fd < 0) {
        if (f.console) {
            for (uint16_t i = 0; i < n; i++) TeletypeChar(static_cast<const uint8_t*>(data)[i]);
        }
        written = n;
        return 0;
    }
    if (n == 0) {  // a write of nothing cuts the file at its position
        off_t at = lseek(f.fd, 0, SEEK_CUR);
        if (at >= 0 && ftruncate(f.fd, at) == 0) return 0;
        WriteFailed(f);
        return ErrorAccessDenied;
    }
    uint16_t room = uint16_t(DiskFree < n ? DiskFree : n);
    if (fault && fault->bytes < room) room = fault->bytes;  // the disk took no more: the count says so
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (written < room) {
        ssize_t k = write(f.fd, p + written, room - written);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        written = uint16_t(written + k);
    }
    DiskFree -= written;
    if (written < n) WriteFailed(f);  // a full disk: the file is not whole
    return 0;
}

uint16_t DosClose(uint16_t handle) {
    using namespace host;
    const DosFault* fault = Called(DosCall::Close);
    auto it = Open.find(handle);
    if (it == Open.end()) return ErrorBadHandle;
    // A close that fails (its buffers could not be written) still frees the handle.
    if (it->second.fd >= 0) {
        close(it->second.fd);
        DosFileMade& made = MadeRecord(it->second.name);
        made.handles--;
        if (fault) made.failed = true;
    }
    Open.erase(it);
    return fault ? fault->code : 0;
}

}  // namespace pc
