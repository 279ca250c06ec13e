#include "frontends/terminal/keys.h"
#include <stdlib.h>
#include "base/cp437.h"

namespace terminal {

namespace {
const char Esc = 0x1B;
// Longer than any sequence of a key: the rest of it is junk, passed over as it
// comes, so a flood of one endless sequence costs a byte's work a byte.
const size_t MaxSequence = 32;

// The final byte of a CSI or SS3 sequence (ESC [ ... X, ESC O X), modifiers aside.
struct FinalKey {
    char final;
    const char* name;
};
const FinalKey Finals[] = {
    {'A', "Up"},   {'B', "Down"}, {'C', "Right"}, {'D', "Left"}, {'H', "Home"}, {'F', "End"},
    // ANSI-BBS terminals (SyncTERM and its kin): End, PgUp, PgDn.
    {'K', "End"},  {'V', "PgUp"}, {'U', "PgDn"},  {'M', "Enter"},
};
// ESC [ n ~, by n (xterm, VT220, rxvt).
struct TildeKey {
    int number;
    const char* name;
};
const TildeKey Tildes[] = {
    {1, "Home"}, {7, "Home"}, {4, "End"}, {8, "End"}, {5, "PgUp"}, {6, "PgDn"}, {3, "Del"},
};
// Single bytes.
struct ByteKey {
    char byte;
    const char* name;
};
const ByteKey Bytes[] = {
    {'\r', "Enter"}, {'\n', "Enter"}, {'\t', "Tab"}, {0x08, "Backspace"}, {0x7F, "Backspace"},
    {0x03, "CtrlBreak"},
};

// Whether `seq` (starting with ESC) is complete: its length, 0 while more may follow.
size_t SequenceLength(const std::string& seq) {
    if (seq.size() < 2) return 0;
    if (seq[1] == 'O') return seq.size() >= 3 ? 3 : 0;
    if (seq[1] != '[') return 1;  // ESC and something else: an Esc, then that
    for (size_t i = 2; i < seq.size(); i++) {
        unsigned char c = uint8_t(seq[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;
        if (c < 0x20 || c > 0x3F) return i;  // not a sequence after all
    }
    return 0;
}

void Sequence(const std::string& seq, std::vector<std::string>& keys) {
    char final = seq.back();
    if (final == '~') {
        long n = strtol(seq.c_str() + 2, nullptr, 10);
        for (const TildeKey& t : Tildes) {
            if (t.number == n) keys.push_back(t.name);
        }
        return;
    }
    for (const FinalKey& f : Finals) {
        if (f.final == final) keys.push_back(f.name);
    }
}

// How many bytes a UTF-8 character has from its first byte; 0 for a byte that
// cannot start one.
size_t Utf8Length(uint8_t first) {
    return (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 0;
}

// A byte 80h..FFh: part of a UTF-8 character, which is a key once it is whole.
// A byte out of place drops the character it broke.
void Utf8Byte(KeyReader& r, uint8_t c, std::vector<std::string>& keys) {
    if ((c & 0xC0) == 0x80) {
        if (r.utf8.empty()) return;
        r.utf8 += char(c);
        if (r.utf8.size() == Utf8Length(uint8_t(r.utf8[0]))) {
            keys.push_back(r.utf8);
            r.utf8.clear();
        }
        return;
    }
    r.utf8 = Utf8Length(c) ? std::string(1, char(c)) : std::string();
}

void Plain(KeyReader& r, char c, std::vector<std::string>& keys) {
    if (uint8_t(c) >= 0x80) {
        r.afterCr = false;
        // FFh, the blank that looks like a space (and that telnet escapes), is none.
        if (r.cp437 && uint8_t(c) != 0xFF) keys.push_back(base::EncodeUtf8(base::Cp437ToUnicode(uint8_t(c))));
        else if (!r.cp437) Utf8Byte(r, uint8_t(c), keys);
        return;
    }
    r.utf8.clear();
    bool afterCr = r.afterCr;
    r.afterCr = c == '\r';
    if (afterCr && (c == '\n' || c == 0)) return;
    for (const ByteKey& b : Bytes) {
        if (b.byte == c) {
            keys.push_back(b.name);
            return;
        }
    }
    if (c >= 0x20 && c <= 0x7E) keys.push_back(std::string(1, c));
    // Anything else (other control bytes, bytes of characters a US keyboard
    // has no key for) types nothing.
}

// Within a sequence that went on too long: its parameter and intermediate bytes
// go, its final byte ends it; anything else ends it and counts of its own.
bool SkipJunk(KeyReader& r, char c) {
    if (!r.junk) return false;
    unsigned char u = uint8_t(c);
    if (u >= 0x20 && u <= 0x3F) return true;
    r.junk = false;
    return u >= 0x40 && u <= 0x7E;
}

void Drain(KeyReader& r, std::vector<std::string>& keys) {
    while (!r.pending.empty()) {
        if (r.pending[0] != Esc) {
            Plain(r, r.pending[0], keys);
            r.pending.erase(0, 1);
            continue;
        }
        size_t n = SequenceLength(r.pending);
        if (n == 0 && r.pending.size() > MaxSequence) {
            r.pending.clear();
            r.junk = true;
            r.afterCr = false;
            return;
        }
        if (n == 0) return;  // wait for the rest
        r.afterCr = false;
        if (n == 1) keys.push_back("Esc");
        else Sequence(r.pending.substr(0, n), keys);
        r.pending.erase(0, n);
    }
}
}  // namespace

void Feed(KeyReader& r, const std::string& bytes, double now, std::vector<std::string>& keys) {
    for (char c : bytes) {
        if (SkipJunk(r, c)) continue;
        r.pending += c;
        Drain(r, keys);
        if (r.pending.size() == 1) r.pendingSince = now;  // an Esc that may start a sequence
    }
}

void Expire(KeyReader& r, double now, std::vector<std::string>& keys) {
    while (!r.pending.empty() && now - r.pendingSince >= r.escTimeout) {
        keys.push_back("Esc");
        r.pending.erase(0, 1);
        r.afterCr = false;
        Drain(r, keys);
    }
}

double PendingDeadline(const KeyReader& r) { return r.pending.empty() ? -1 : r.pendingSince + r.escTimeout; }

}  // namespace terminal
