#include "tools/group/group_file.h"
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace group {

namespace {

// One value as the file wrote it.
struct Value {
    enum Kind { Text, Number, List } kind = Text;
    std::string text;
    long number = 0;
    std::vector<long> list;
    int line = 0;
};

using Table = std::map<std::string, Value>;

struct Parsed {
    Table top;                               // "key" and "section.key"
    std::vector<Table> boards;               // one per [[board]]
    std::vector<int> boardLines;
};

void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool ParseNumber(const std::string& s, size_t& i, long& n) {
    size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    while (i < s.size() && isdigit(uint8_t(s[i]))) ++i;
    if (i == start || !isdigit(uint8_t(s[i - 1]))) return false;
    n = std::stol(s.substr(start, i - start));
    return true;
}

// A value and whatever comment follows it; false with a reason.
bool ParseValue(const std::string& s, size_t i, Value& v, std::string& why) {
    SkipBlanks(s, i);
    if (i < s.size() && s[i] == '"') {
        v.kind = Value::Text;
        for (++i;; ++i) {
            if (i >= s.size()) return why = "a text without its closing \"", false;
            if (s[i] == '"') break;
            if (s[i] == '\\') {
                if (++i >= s.size() || (s[i] != '"' && s[i] != '\\')) return why = "only \\\" and \\\\ may follow a \\", false;
            }
            v.text += s[i];
        }
        ++i;
    } else if (i < s.size() && s[i] == '[') {
        v.kind = Value::List;
        ++i;
        for (;;) {
            SkipBlanks(s, i);
            if (i < s.size() && s[i] == ']' && v.list.empty()) break;
            long n;
            if (!ParseNumber(s, i, n)) return why = "a list holds whole numbers", false;
            v.list.push_back(n);
            SkipBlanks(s, i);
            if (i < s.size() && s[i] == ',') { ++i; continue; }
            if (i < s.size() && s[i] == ']') break;
            return why = "a list ends with ]", false;
        }
        ++i;
    } else {
        v.kind = Value::Number;
        if (!ParseNumber(s, i, v.number)) return why = "a value is \"text\", a whole number or [numbers]", false;
    }
    SkipBlanks(s, i);
    if (i < s.size() && s[i] != '#') return why = "something after the value", false;
    return true;
}

bool Parse(const std::string& path, const std::string& source, Parsed& out, std::string& error) {
    std::istringstream in(source);
    std::string line, section;
    Table* table = &out.top;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + " line " + std::to_string(number) + ": ";
        size_t i = 0;
        SkipBlanks(line, i);
        if (i == line.size() || line[i] == '#') continue;
        if (line.compare(i, 2, "[[") == 0) {
            size_t close = line.find("]]", i);
            std::string name = close == std::string::npos ? "" : line.substr(i + 2, close - i - 2);
            if (name != "board") return error = where + "the only list of tables is [[board]]", false;
            out.boards.emplace_back();
            out.boardLines.push_back(number);
            table = &out.boards.back();
            section.clear();
            continue;
        }
        if (line[i] == '[') {
            size_t close = line.find(']', i);
            if (close == std::string::npos) return error = where + "a [section] without its ]", false;
            section = line.substr(i + 1, close - i - 1) + ".";
            table = &out.top;
            continue;
        }
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) return error = where + "expected key = value", false;
        std::string key = line.substr(i, eq - i);
        key.erase(key.find_last_not_of(" \t") + 1);
        for (char c : key)
            if (!isalnum(uint8_t(c)) && c != '_') return error = where + "a key is letters, digits and _", false;
        Value v;
        v.line = number;
        std::string why;
        if (!ParseValue(line, eq + 1, v, why)) return error = where + why, false;
        std::string name = (table == &out.top ? section : "") + key;
        if (table->count(name)) return error = where + name + " is given twice", false;
        (*table)[name] = v;
    }
    return true;
}

// Takes the known keys out of a table, each of the kind it must be; what is left
// over was not known.
struct Reader {
    const std::string& path;
    Table& table;
    std::string& error;
    int line;  // where the table starts, for a missing key

    bool Where(const std::string& key, const std::string& what) {
        auto it = table.find(key);
        int at = it == table.end() ? line : it->second.line;
        error = path + " line " + std::to_string(at) + ": " + key + " " + what;
        return false;
    }
    bool Text(const std::string& key, std::string& out) {
        auto it = table.find(key);
        if (it == table.end()) return Where(key, "is missing");
        if (it->second.kind != Value::Text) return Where(key, "must be \"text\"");
        if (it->second.text.empty()) return Where(key, "must not be empty");
        out = it->second.text;
        table.erase(it);
        return true;
    }
    bool Number(const std::string& key, int& out, long low, long high) {
        auto it = table.find(key);
        if (it == table.end()) return Where(key, "is missing");
        if (it->second.kind != Value::Number || it->second.number < low || it->second.number > high)
            return Where(key, "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        out = int(it->second.number);
        table.erase(it);
        return true;
    }
    bool Dac(const std::string& key, Colour& out) {
        auto it = table.find(key);
        if (it == table.end()) return Where(key, "is missing");
        const std::vector<long>& l = it->second.list;
        if (it->second.kind != Value::List || l.size() != 3 || l[0] < 0 || l[0] > 63 || l[1] < 0 || l[1] > 63 ||
            l[2] < 0 || l[2] > 63)
            return Where(key, "must be [red, green, blue], each 0..63");
        out = {int(l[0]), int(l[1]), int(l[2])};
        table.erase(it);
        return true;
    }
    // A text that may be left out.
    bool OptionalText(const std::string& key, std::string& out) {
        if (!table.count(key)) return true;
        return Text(key, out);
    }
    bool NothingLeft() {
        if (table.empty()) return true;
        return Where(table.begin()->first, "is not a key of the group file");
    }
};

bool Matches(const std::string& s, const std::function<bool(char)>& ok) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

}  // namespace

bool LoadGroupFile(const std::string& path, GroupFile& g, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot read", false;
    std::ostringstream s;
    s << in.rdbuf();
    Parsed p;
    if (!Parse(path, s.str(), p, error)) return false;
    Reader r{path, p.top, error, 1};
    if (!r.Text("name", g.name) || !r.Text("word", g.word) || !r.Text("tag", g.tag) || !r.Text("prefix", g.prefix) ||
        !r.Text("zip_prefix", g.zipPrefix) || !r.Text("package", g.package) || !r.Text("contact", g.contact) ||
        !r.Number("credits.year", g.year, 1980, 2107) || !r.Text("credits.code", g.code) ||
        !r.Text("credits.screens", g.screens) || !r.Text("credits.logo", g.logo) ||
        !r.Text("credits.authors", g.authors) || !r.Dac("intro.letters", g.introLetters) ||
        !r.Dac("intro.text", g.introText) || !r.Dac("intro.prompt", g.introPrompt) ||
        !r.Text("icons.apply", g.applyIcon) || !r.Text("icons.apply_colour", g.applyIconColour) ||
        !r.Text("icons.requester", g.requesterIcon) || !r.Text("icons.requester_colour", g.requesterIconColour) ||
        !r.NothingLeft())
        return false;
    // What the names must be where they end up: the intro looks its letters up
    // A..Z, the zip's name is 8.3 with two digits of the version, the package
    // and the programs are Debian names.
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto debian = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; };
    auto hex = [](char c) { return isxdigit(uint8_t(c)) != 0; };
    auto fail = [&](const std::string& what) { return error = path + ": " + what, false; };
    if (!Matches(g.word, letter)) return fail("word must be letters A..Z or a..z: the intro has a glyph for each");
    if (g.zipPrefix.size() > 6 || !Matches(g.zipPrefix, [&](char c) { return upper(c) || (c >= '0' && c <= '9'); }))
        return fail("zip_prefix must be at most 6 capitals or digits: the version's two digits end the 8.3 name");
    if (g.tag.size() > 8 || !Matches(g.tag, [&](char c) { return upper(c) || (c >= '0' && c <= '9'); }))
        return fail("tag must be at most 8 capitals or digits: it names the .NFO");
    if (g.package.size() < 2 || !Matches(g.package, debian) || !isalnum(uint8_t(g.package[0])))
        return fail("package must be a Debian package name: a..z, 0..9, - + .");
    if (!Matches(g.prefix, debian)) return fail("prefix must be a..z, 0..9, - + . (it begins the programs' names)");
    auto inWord = [&](char c) {
        for (char w : g.word)
            if (toupper(uint8_t(w)) == c) return true;
        return false;
    };
    for (auto [icon, colour] : {std::pair{&g.applyIcon, &g.applyIconColour}, {&g.requesterIcon, &g.requesterIconColour}}) {
        if (icon->size() != 1 || !upper((*icon)[0]) || !inWord((*icon)[0]))
            return fail("an icon is one capital letter of the word, which has a glyph");
        if (colour->size() != 6 || !Matches(*colour, hex)) return fail("an icon's colour is RRGGBB in hex");
    }
    g.boards.clear();
    for (size_t b = 0; b < p.boards.size(); ++b) {
        Reader br{path, p.boards[b], error, p.boardLines[b]};
        Board board;
        if (!br.Text("name", board.name) || !br.Text("number", board.number) || !br.Text("kind", board.kind) ||
            !br.OptionalText("role", board.role) || !br.NothingLeft())
            return false;
        g.boards.push_back(board);
    }
    if (g.boards.empty()) return fail("no [[board]]: the result files send the applicants to one");
    return true;
}

std::map<std::string, std::string> GroupFields(const GroupFile& g) {
    std::string caps = g.prefix, lower = g.name;
    for (char& c : caps) c = char(toupper(uint8_t(c)));
    for (char& c : lower) c = char(tolower(uint8_t(c)));
    return {{"name", g.name},
            {"name_lower", lower},
            {"prefix_caps", caps},
            {"icons.apply", g.applyIcon},
            {"icons.apply_colour", g.applyIconColour},
            {"icons.requester", g.requesterIcon},
            {"icons.requester_colour", g.requesterIconColour},
            {"word", g.word},
            {"tag", g.tag},
            {"prefix", g.prefix},
            {"zip_prefix", g.zipPrefix},
            {"package", g.package},
            {"contact", g.contact},
            {"credits.year", std::to_string(g.year)},
            {"credits.code", g.code},
            {"credits.screens", g.screens},
            {"credits.logo", g.logo},
            {"credits.authors", g.authors}};
}

std::map<std::string, std::string> BoardFields(const Board& b) {
    std::string lower = b.kind;
    for (char& c : lower) c = char(tolower(uint8_t(c)));
    return {{"board", b.name}, {"label", b.name + ":"}, {"number", b.number},
            {"kind", b.kind},  {"kind_lower", lower},  {"role", b.role.empty() ? lower : b.role}};
}

}  // namespace group
