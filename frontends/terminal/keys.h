// The bytes a terminal sends for keys, as the key names of the emulated
// keyboard (host::KeyDown): characters, Enter, Esc, the arrows, Home/End,
// PgUp/PgDn, Del, Backspace, Tab, and Ctrl+C as CtrlBreak. A character beyond
// ASCII comes as its own UTF-8, to be typed by value (frontends/common/typing):
// a terminal sends it in UTF-8, a BBS caller's in code page 437. A lone Esc is told
// from the start of an escape sequence by a short wait for what follows.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

namespace terminal {

struct KeyReader {
    double escTimeout;      // seconds
    std::string pending;    // an escape sequence not yet complete
    double pendingSince = 0;
    bool afterCr = false;   // a CR's LF or NUL (telnet's line end) is no second Enter
    bool junk = false;      // within a sequence too long for any key: passed over to its end
    bool cp437 = false;     // bytes 80h..FFh are code page 437's, not UTF-8
    std::string utf8;       // the bytes so far of a UTF-8 character
};

// Takes bytes that arrived at `now` (seconds on any steady clock).
void Feed(KeyReader& r, const std::string& bytes, double now, std::vector<std::string>& keys);
// A sequence still incomplete after the timeout was an Esc of its own.
void Expire(KeyReader& r, double now, std::vector<std::string>& keys);
// When Expire next has something to do; a negative value: nothing is pending.
double PendingDeadline(const KeyReader& r);

}  // namespace terminal
