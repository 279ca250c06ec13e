// Reading and compiling the score. The score is read whole first, so phrases,
// instruments and patterns may be used before (or in other files than) they
// are defined.
#include "tools/songc/score.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include "replay/hsc_format.h"

namespace songc {

namespace {

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool Hex(const std::string& s, int& v) {
    if (s.empty() || s.size() > 2) return false;
    v = 0;
    for (char c : s) {
        if (!isxdigit(uint8_t(c))) return false;
        v = v * 16 + (isdigit(uint8_t(c)) ? c - '0' : tolower(c) - 'a' + 10);
    }
    return true;
}

bool Number(const std::string& s, int& v) {
    if (s.empty() || s.size() > 6) return false;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); k++)
        if (!isdigit(uint8_t(s[k]))) return false;
    v = std::stoi(s);
    return true;
}

// "C-4", "C#4": semitones from C-0, or -1.
int ParseNote(const std::string& s) {
    if (s.size() != 3) return -1;
    static const char* names = "C D EF G A B";
    const char* at = strchr(names, toupper(s[0]));
    if (!at || s[0] == ' ') return -1;
    int key = int(at - names);
    if (s[1] == '#') key++;
    else if (s[1] != '-') return -1;
    if (s[2] < '0' || s[2] > '7') return -1;
    return (s[2] - '0') * 12 + key;
}

struct Reader {
    Score& score;
    std::string path;
    int line = 0;
    std::string error;
    // What an indented line continues.
    std::vector<std::string>* continued = nullptr;
    Score::Pattern* pattern = nullptr;

    bool Fail(const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool Instrument(const std::vector<std::string>& w) {
        // instrument NAME mod CH LV AD SR WV car CH LV AD SR WV fb XX [tune N]
        if (w.size() != 16 && w.size() != 18) return Fail("instrument NAME mod 5 bytes car 5 bytes fb XX [tune N]");
        if (w[2] != "mod" || w[8] != "car" || w[14] != "fb") return Fail("instrument: expected mod ... car ... fb ...");
        if (score.instruments.count(w[1])) return Fail("instrument " + w[1] + " defined twice");
        int v[11];
        const int from[11] = {3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15};
        for (int i = 0; i < 11; i++)
            if (!Hex(w[from[i]], v[i])) return Fail("instrument: '" + w[from[i]] + "' is not a hex byte");
        int tune = 0;
        if (w.size() == 18 && (w[16] != "tune" || !Number(w[17], tune) || tune < -128 || tune > 127))
            return Fail("instrument: tune takes -128..127");
        std::vector<uint8_t> b(hsc::InstrumentBytes);
        b[hsc::ModulatorChar] = uint8_t(v[0]);
        b[hsc::ModulatorLevel] = uint8_t(v[1]);
        b[hsc::ModulatorAttack] = uint8_t(v[2]);
        b[hsc::ModulatorSustain] = uint8_t(v[3]);
        b[hsc::ModulatorWave] = uint8_t(v[4]);
        b[hsc::CarrierChar] = uint8_t(v[5]);
        b[hsc::CarrierLevel] = uint8_t(v[6]);
        b[hsc::CarrierAttack] = uint8_t(v[7]);
        b[hsc::CarrierSustain] = uint8_t(v[8]);
        b[hsc::CarrierWave] = uint8_t(v[9]);
        b[hsc::Connection] = uint8_t(v[10]);
        b[hsc::FineTune] = uint8_t(int8_t(tune));
        if (score.instrumentBytes.size() >= hsc::InstrumentCount) return Fail("more than 128 instruments");
        score.instruments[w[1]] = int(score.instrumentBytes.size());
        score.instrumentBytes.push_back(b);
        return true;
    }

    bool Statement(const std::vector<std::string>& w, const std::string& text) {
        continued = nullptr;
        const std::string& k = w[0];
        if (k == "speed") {
            int v;
            if (w.size() != 2 || !Number(w[1], v) || v < 1 || v > 15) return Fail("speed takes 1..15 ticks a row");
            score.speed = uint8_t(v);
            pattern = nullptr;
        } else if (k == "instrument") {
            pattern = nullptr;
            return Instrument(w);
        } else if (k == "channel") {
            int n;
            if (w.size() != 4 || !Number(w[1], n) || n < 1 || n > 9) return Fail("channel 1..9 NAME INSTRUMENT");
            if (score.channels.count(w[2])) return Fail("channel " + w[2] + " named twice");
            score.channels[w[2]] = n - 1;
            score.channelInstrument.resize(hsc::Channels);
            score.channelInstrument[n - 1] = w[3];
            pattern = nullptr;
        } else if (k == "phrase") {
            if (w.size() < 3 || w[2] != ":") return Fail("phrase NAME : tokens");
            if (score.phrases.count(w[1])) return Fail("phrase " + w[1] + " defined twice");
            auto& tokens = score.phrases[w[1]];
            tokens.assign(w.begin() + 3, w.end());
            continued = &tokens;
            pattern = nullptr;
        } else if (k == "pattern") {
            if (w.size() != 2) return Fail("pattern NAME");
            for (auto& p : score.patterns)
                if (p.name == w[1]) return Fail("pattern " + w[1] + " defined twice");
            score.patterns.push_back(Score::Pattern{w[1], {}, line});
            pattern = &score.patterns.back();
        } else if (k == "order") {
            score.order.insert(score.order.end(), w.begin() + 1, w.end());
            continued = &score.order;
            pattern = nullptr;
        } else if (k == "loop") {
            if (w.size() != 2) return Fail("loop PATTERN");
            score.loop = w[1];
            pattern = nullptr;
        } else {
            return Fail("unknown statement '" + k + "'");
        }
        (void)text;
        return true;
    }

    // An indented line: a track of the open pattern, or more tokens.
    bool Indented(const std::vector<std::string>& w) {
        if (pattern && w.size() >= 2 && w[1] == ":") {
            auto it = score.channels.find(w[0]);
            if (it == score.channels.end()) return Fail("no channel named " + w[0]);
            auto& track = pattern->tracks[it->second];
            if (!track.empty()) return Fail("channel " + w[0] + " given twice in pattern " + pattern->name);
            track.assign(w.begin() + 2, w.end());
            continued = &track;
            return true;
        }
        if (!continued) return Fail("indented line continues nothing");
        continued->insert(continued->end(), w.begin(), w.end());
        return true;
    }

    bool Line(std::string text) {
        // A comment starts at a '#' after a blank; C#4 is a note.
        for (size_t i = 0; i < text.size(); i++)
            if (text[i] == '#' && (i == 0 || isspace(uint8_t(text[i - 1])))) {
                text.erase(i);
                break;
            }
        std::vector<std::string> w = Split(text);
        if (w.empty()) return true;
        if (isspace(uint8_t(text[0]))) return Indented(w);
        return Statement(w, text);
    }
};

struct Compiler {
    const Score& score;
    std::string error;
    std::string where;

    bool Fail(const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    bool Repeat(const std::string& s, size_t star, int& n) {
        n = 1;
        if (star == std::string::npos) return true;
        if (!Number(s.substr(star + 1), n) || n < 1 || n > 64) return Fail("bad count in '" + s + "'");
        return true;
    }

    // One token into cells: notes move by `transpose` semitones.
    bool Token(const std::string& t, int transpose, int depth, std::vector<Cell>& out) {
        if (t == "|") return true;
        size_t star = t.find('*');
        std::string head = t.substr(0, star);
        int count;
        if (!Repeat(t, star, count)) return false;
        std::string effectText;
        size_t slash = head.find('/');
        if (slash != std::string::npos) {
            effectText = head.substr(slash + 1);
            head.erase(slash);
        }
        int effect = 0;
        if (!effectText.empty() && !Hex(effectText, effect)) return Fail("bad effect in '" + t + "'");
        Cell c;
        c.effect = uint8_t(effect);
        int note = ParseNote(head);
        if (head == "." || head == "^" || note >= 0) {
            if (head == "^") c.note = hsc::NoteKeyOff;
            if (note >= 0) {
                note += transpose;
                if (note < 0 || note >= hsc::NoteLast) return Fail("'" + t + "' moved out of C-0..B-7");
                c.note = uint8_t(note + 1);
            }
            out.push_back(c);
            for (int i = 1; i < count; i++) out.push_back(Cell{});  // the note sounds on
            return true;
        }
        if (!effectText.empty()) return Fail("an effect goes with a note, '.' or '^': '" + t + "'");
        if (head[0] == '@') {
            auto it = score.instruments.find(head.substr(1));
            if (it == score.instruments.end()) return Fail("no instrument " + head.substr(1));
            for (int i = 0; i < count; i++) out.push_back(Cell{hsc::NoteInstrument, uint8_t(it->second)});
            return true;
        }
        // A phrase, maybe moved: name+N, name-N.
        size_t sign = head.find_first_of("+-", 1);
        std::string name = head.substr(0, sign);
        int move = 0;
        if (sign != std::string::npos && !Number(head.substr(sign), move)) return Fail("bad transposition in '" + t + "'");
        auto it = score.phrases.find(name);
        if (it == score.phrases.end()) return Fail("no phrase, note or cell '" + t + "'");
        if (depth > 16) return Fail("phrases nest too deep at '" + name + "'");
        for (int i = 0; i < count; i++)
            for (const std::string& inner : it->second)
                if (!Token(inner, transpose + move, depth + 1, out)) return false;
        return true;
    }

    bool Pattern(const Score::Pattern& p, uint8_t number, std::vector<uint8_t>& song) {
        for (const auto& [channel, tokens] : p.tracks) {
            where = "pattern " + p.name + " channel " + std::to_string(channel + 1);
            std::vector<Cell> cells;
            for (const std::string& t : tokens)
                if (!Token(t, 0, 0, cells)) return false;
            if (cells.size() != hsc::Rows)
                return Fail(std::to_string(cells.size()) + " rows, a pattern has " + std::to_string(hsc::Rows));
            for (uint8_t row = 0; row < hsc::Rows; row++) {
                uint16_t at = hsc::CellAt(number, row, uint8_t(channel));
                song[at] = cells[row].note;
                song[at + 1] = cells[row].effect;
            }
        }
        return true;
    }

    // Pattern 0 gives every channel its instrument and the speed, then breaks
    // to the music: the loop goes back past it, so it sounds only once.
    bool Setup(std::vector<uint8_t>& song) {
        where = "channels";
        for (uint8_t ch = 0; ch < score.channelInstrument.size(); ch++) {
            const std::string& name = score.channelInstrument[ch];
            if (name.empty()) continue;
            auto it = score.instruments.find(name);
            if (it == score.instruments.end()) return Fail("no instrument " + name);
            uint16_t at = hsc::CellAt(0, 0, ch);
            song[at] = hsc::NoteInstrument;
            song[at + 1] = uint8_t(it->second);
        }
        uint16_t at = hsc::CellAt(0, 1, 0);
        song[at + 1] = uint8_t(hsc::EffectSpeed | score.speed);
        song[at + 3] = hsc::EffectBreak;
        return true;
    }

    bool Run(std::vector<uint8_t>& song) {
        song.assign(hsc::SongBytes, 0);
        for (size_t i = 0; i < score.instrumentBytes.size(); i++)
            std::copy(score.instrumentBytes[i].begin(), score.instrumentBytes[i].end(),
                      song.begin() + i * hsc::InstrumentBytes);
        if (score.patterns.size() + 1 > hsc::PatternCount)
            return Fail(std::to_string(score.patterns.size()) + " patterns, the song holds " +
                        std::to_string(hsc::PatternCount - 1) + " besides the set-up");
        if (!Setup(song)) return false;
        std::map<std::string, uint8_t> numbers;
        for (size_t i = 0; i < score.patterns.size(); i++) {
            numbers[score.patterns[i].name] = uint8_t(i + 1);
            if (!Pattern(score.patterns[i], uint8_t(i + 1), song)) return false;
        }
        where = "order";
        // Position 0 is the set-up; the listed patterns follow, then the jump.
        std::vector<uint8_t> order = {0};
        int loopAt = -1;
        for (const std::string& name : score.order) {
            auto it = numbers.find(name);
            if (it == numbers.end()) return Fail("no pattern " + name);
            if (name == score.loop && loopAt < 0) loopAt = int(order.size());
            order.push_back(it->second);
        }
        if (score.order.empty()) return Fail("no order list");
        if (score.loop.empty()) return Fail("no loop pattern");
        if (loopAt < 0) return Fail("the loop pattern " + score.loop + " is not in the order list");
        order.push_back(uint8_t(hsc::OrderJump + loopAt));
        if (order.size() > hsc::OrderCount) return Fail("order list longer than 51 entries");
        order.resize(hsc::OrderCount, hsc::OrderEnd);
        std::copy(order.begin(), order.end(), song.begin() + hsc::OrdersAt);
        return true;
    }
};

}  // namespace

bool ReadScore(const std::string& path, Score& score, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    Reader r{score, path, 0, {}};
    std::string text;
    while (std::getline(in, text)) {
        r.line++;
        if (!r.Line(text)) {
            error = r.error;
            return false;
        }
    }
    return true;
}

bool Compile(const Score& score, std::vector<uint8_t>& song, std::string& error) {
    Compiler c{score, {}, {}};
    if (!c.Run(song)) {
        error = c.error;
        return false;
    }
    std::vector<std::string> problems = CheckSong(song);
    if (!problems.empty()) {
        error = "layout: " + problems[0];
        return false;
    }
    return true;
}

std::vector<std::string> CheckSong(const std::vector<uint8_t>& song) {
    std::vector<std::string> out;
    if (song.size() != hsc::SongBytes) {
        out.push_back(std::to_string(song.size()) + " bytes, the song has " + std::to_string(hsc::SongBytes));
        return out;
    }
    for (size_t i = hsc::ModuleBytes; i < hsc::SongBytes; i++)
        if (song[i]) out.push_back("byte " + std::to_string(i) + " of the tail is not 0");
    bool ended = false;
    for (int i = 0; i < hsc::OrderCount; i++) {
        uint8_t e = song[hsc::OrdersAt + i];
        if (e == hsc::OrderEnd) {
            ended = true;
            continue;
        }
        if (ended) out.push_back("order " + std::to_string(i) + " follows the end marker");
        if (e & hsc::OrderJump) {
            if ((e & 0x7F) >= hsc::OrderCount) out.push_back("order " + std::to_string(i) + " jumps past the list");
        } else if (e >= hsc::PatternCount) {
            out.push_back("order " + std::to_string(i) + " names pattern " + std::to_string(e));
        }
    }
    for (int p = 0; p < hsc::PatternCount; p++)
        for (int row = 0; row < hsc::Rows; row++)
            for (int ch = 0; ch < hsc::Channels; ch++) {
                uint16_t at = hsc::CellAt(uint8_t(p), uint8_t(row), uint8_t(ch));
                uint8_t note = song[at], effect = song[at + 1];
                std::string cell = "pattern " + std::to_string(p) + " row " + std::to_string(row) + " channel " +
                                   std::to_string(ch + 1);
                if (note & hsc::NoteInstrument) {
                    if (effect >= hsc::InstrumentCount) out.push_back(cell + ": instrument " + std::to_string(effect));
                } else if (note > hsc::NoteLast && note != hsc::NoteKeyOff) {
                    out.push_back(cell + ": note byte " + std::to_string(note));
                }
            }
    return out;
}

}  // namespace songc
