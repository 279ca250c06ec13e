// The dropfile a BBS writes for a door: who is calling, for how long, and over
// what. DOOR32.SYS (11 lines, the comm type first) and DOOR.SYS (the 52-line
// GAP file, "COMn:" first) are told apart by their first line.
#pragma once
#include <string>

namespace terminal {

struct Dropfile {
    enum Comm { Local, Serial, Telnet } comm = Local;
    int handle = -1;          // DOOR32.SYS: the socket (or port) handle the board passes
    long baud = 0;            // 0: not known or not a modem
    std::string caller;       // the caller's name (alias if given), printable only
    long secondsLeft = 0;     // of the caller's time on the board
    long node = 0;            // the board's node the caller is on; 0: not said
};

// The dropfile's bytes: a regular file of at most 64 KiB (a FIFO, a device or
// anything larger is refused at once); false with a message.
bool LoadDropfile(const std::string& path, std::string& text, std::string& error);

// False with a message when the file is neither kind or lacks what is needed.
bool ReadDropfile(const std::string& text, Dropfile& out, std::string& error);

}  // namespace terminal
