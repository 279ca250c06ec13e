// The connection to the person at the other end: the terminal's standard input
// and output, or a telnet socket a BBS hands the door (its commands taken out
// of what comes in, the byte FFh doubled in what goes out).
#pragma once
#include <string>

namespace terminal {

struct Line {
    int in = 0, out = 1;
    bool telnet = false;
    int telnetState = 0;   // where a telnet command stands between two reads
    bool socket = false;   // out is a socket: written with send(2)
    int savedFlags = -1;   // out's file status flags before OpenLine
};

// Whether fd is an open socket this process inherited.
bool IsSocket(int fd);

// Readies the line for writes that never block (out's flags are put back by
// CloseLine).
void OpenLine(Line& line);
void CloseLine(Line& line);

enum class LineResult { Done, Closed, GaveUp };

// All of it; Closed when the other end went away. While the line takes
// nothing, `giveUp` is asked at least every 100 ms (and after every signal):
// true gives up the rest with GaveUp.
LineResult LineWrite(Line& line, const std::string& bytes, bool (*giveUp)());
// Waits up to `seconds` for bytes and appends what came; Done also when nothing
// did or a signal came. Closed at the end of input.
LineResult LineRead(Line& line, double seconds, std::string& bytes);

}  // namespace terminal
