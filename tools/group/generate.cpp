#include "tools/group/generate.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include "base/cp437.h"
#include "tools/group/stamp.h"

namespace group {

namespace {

bool ReadText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot read", false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Source lines with the group's fields put in, each in code page 437. `first` is
// the number of the first of them in `path`, for the messages.
bool StampLines(const std::string& path, const std::vector<std::u32string>& source, size_t first,
                const GroupFile& g, std::vector<std::string>& lines, std::string& error) {
    std::u32string text;
    for (const std::u32string& line : source) text += line + U"\n";
    std::vector<std::u32string> stamped;
    if (!Stamp(text, GroupFields(g), g.boards, stamped, error))
        return error = path + " (from line " + std::to_string(first) + "): " + error, false;
    lines.clear();
    for (const std::u32string& line : stamped) {
        std::string bytes;
        if (!ToCp437(base::EncodeUtf8(line), bytes, error))
            return error = path + ": \"" + base::EncodeUtf8(line) + "\": " + error, false;
        lines.push_back(bytes);
    }
    return true;
}

bool ReadTemplate(const Sources& sources, const std::string& name, std::string& path,
                  std::vector<std::u32string>& lines, std::string& error) {
    std::string source;
    path = TemplatePath(sources, name);
    if (!ReadText(path, source, error)) return false;
    bool ok;
    std::u32string text = base::DecodeUtf8(source, ok);
    if (!ok) return error = path + ": not UTF-8", false;
    lines = SplitLines(text);
    return true;
}

// A template's lines with the group's fields put in.
bool StampTemplate(const Sources& sources, const GroupFile& g, const std::string& name,
                   std::vector<std::string>& lines, std::string& error) {
    std::string path;
    std::vector<std::u32string> source;
    return ReadTemplate(sources, name, path, source, error) && StampLines(path, source, 1, g, lines, error);
}

// A result file's template: its fixed lines before and after the one line
// "{answers}", where the program writes the answers.
bool StampResultFile(const Sources& sources, const GroupFile& g, const std::string& name,
                     std::vector<std::string>& head, std::vector<std::string>& tail, std::string& error) {
    std::string path;
    std::vector<std::u32string> source;
    if (!ReadTemplate(sources, name, path, source, error)) return false;
    size_t at = source.size();
    for (size_t n = 0; n < source.size(); ++n)
        if (source[n] == U"{answers}") {
            if (at != source.size()) return error = path + ": {answers} twice", false;
            at = n;
        }
    if (at == source.size()) return error = path + ": no line {answers}, where the answers go", false;
    std::vector<std::u32string> before(source.begin(), source.begin() + at), after(source.begin() + at + 1, source.end());
    return StampLines(path, before, 1, g, head, error) && StampLines(path, after, at + 2, g, tail, error);
}

// The lines as a named array of C strings and its count.
std::string LineArray(const std::string& name, const std::vector<std::string>& lines) {
    std::string out = "const uint8_t " + name + "Count = " + std::to_string(lines.size()) + ";\n" +
                      "const char* const " + name + "[" + std::to_string(lines.size() ? lines.size() : 1) + "] = {\n";
    for (const std::string& line : lines) out += "    " + CLiteral(line) + ",\n";
    if (lines.empty()) out += "    \"\",\n";
    return out + "};\n";
}

// CMake's quoted argument: a backslash, a quote and a dollar need their escape.
std::string CMakeQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '$') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// GROUP_DIR/RELATIVE when the group has its own, else ASSETS_DIR/RELATIVE.
std::string GroupFirst(const Sources& sources, const std::string& relative) {
    std::string own = sources.groupDir + "/" + relative;
    return std::filesystem::exists(own) ? own : sources.assetsDir + "/" + relative;
}

// The row count a screen's source gives in its header line "screen NAME ROWS",
// which must lie within low..high: the programs rely on those bounds.
bool ScreenRows(const Sources& sources, const std::string& name, int low, int high, int& rows, std::string& error) {
    std::string path = GroupFirst(sources, "screens/" + name + ".screen"), text;
    if (!ReadText(path, text, error)) return false;
    std::istringstream in(text);
    std::string word, named;
    if (!(in >> word >> named >> rows) || word != "screen" || named != name)
        return error = path + ": the first line must read \"screen " + name + " ROWS\"", false;
    if (rows < low || rows > high)
        return error = path + ": " + std::to_string(rows) + " rows; " + name + " takes " + std::to_string(low) + " to " +
                       std::to_string(high),
               false;
    return true;
}

// Where the intro puts each letter of the word: each moves on by the width of
// the one before it (glyphs/widths.txt, 30 unless it says otherwise). The last
// letter's 30-pixel cell must end on the 320-pixel screen.
bool LetterPositions(const Sources& sources, const std::string& word, std::vector<int>& x, std::string& error) {
    std::string path = GroupFirst(sources, "glyphs/widths.txt"), text;
    int widths[26];
    for (int& w : widths) w = 30;
    if (std::filesystem::exists(path)) {
        if (!ReadText(path, text, error)) return false;
        std::istringstream in(text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string letter, more;
            int width;
            if (!(words >> letter)) continue;
            if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z' || !(words >> width) || (words >> more) ||
                width < 1 || width > 30)
                return error = path + " line " + std::to_string(n) + ": expected a capital and its width, 1..30", false;
            widths[letter[0] - 'A'] = width;
        }
    }
    x.clear();
    int at = 0;
    for (char c : word) {
        x.push_back(at);
        at += widths[toupper(uint8_t(c)) - 'A'];
    }
    if (x.back() + 30 > 320)
        return error = "the word \"" + word + "\" is " + std::to_string(x.back() + 30) +
                       " pixels wide with its last letter's cell, the intro's screen 320 (" + path + ")",
               false;
    return true;
}

}  // namespace

std::string TemplatePath(const Sources& sources, const std::string& name) { return GroupFirst(sources, "texts/" + name); }

bool ToCp437(const std::string& utf8, std::string& bytes, std::string& error) {
    bool ok;
    std::u32string text = base::DecodeUtf8(utf8, ok);
    if (!ok) return error = "not UTF-8", false;
    bytes.clear();
    for (char32_t ch : text) {
        uint8_t code;
        // A control code would move the cursor of whatever shows the text.
        if (ch < 0x20 || !base::UnicodeToCp437(ch, code))
            return error = "\"" + base::EncodeUtf8(ch) + "\" is not a code page 437 character", false;
        bytes += char(code);
    }
    return true;
}

std::string CLiteral(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += char(c);
        } else {
            char octal[5];
            snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        }
    }
    return out + "\"";
}

bool Generate(const Sources& sources, Outputs& out, std::string& error) {
    GroupFile g;
    if (!LoadGroupFile(sources.groupDir + "/group.toml", g, error)) return false;
    std::string name, word;
    if (!ToCp437(g.name, name, error)) return error = "group.toml: name: " + error, false;
    // The title's menu bar centres "QUiT NAME APPLY!" in 25 cells, and the intro's
    // text line of 40 characters holds the name beside 27 of its own.
    if (name.size() > 13)
        return error = "group.toml: the name \"" + g.name + "\" has " + std::to_string(name.size()) +
                       " characters; the menu bar and the intro's text line have room for 13",
               false;
    word = g.word;  // letters only, checked by the loader

    int infoRows, sentRows;
    std::vector<int> letterX;
    // The pager needs a page of 24 rows under its help line and a row to move by;
    // the page lies in the 32 KB of text memory. The sent screen keeps its logo,
    // its instruction and a blank row above the boards, and the cursor below it.
    if (!ScreenRows(sources, "InfoPage", 26, 204, infoRows, error) ||
        !ScreenRows(sources, "SentScreen", 10, 24, sentRows, error) || !LetterPositions(sources, word, letterX, error))
        return false;
    std::string positions;
    for (int x : letterX) positions += (positions.empty() ? "" : ", ") + std::to_string(x);

    std::vector<std::string> messages;
    if (!StampTemplate(sources, g, "StartupMessages.txt", messages, error)) return false;
    if (messages.size() != 4)
        return error = TemplatePath(sources, "StartupMessages.txt") + ": " + std::to_string(messages.size()) +
                       " lines, expected the start-up check's 4 messages", false;

    auto colour = [](const Colour& c) {
        return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
    };
    std::string h =
        "// Generated by groupc from the group folder (" + sources.groupDir + "):\n"
        "// edit its group.toml and the text templates, not this file. Texts are code\n"
        "// page 437 C strings; the DOS start-up stub's assembly reads the macros too.\n"
        "#pragma once\n\n"
        "// The group's name as the menus and texts show it; the word the logo intro draws.\n"
        "#define GROUP_NAME " + CLiteral(name) + "\n"
        "#define GROUP_WORD " + CLiteral(word) + "\n"
        "#define GROUP_BOARD_COUNT " + std::to_string(g.boards.size()) + "\n\n"
        "// The logo intro: the word's length and where each letter stands.\n"
        "#define LOGO_WORD_LENGTH " + std::to_string(word.size()) + "\n"
        "#define LOGO_LETTER_X " + positions + "\n\n"
        "// The rows of the two screens the group makes as long as it needs.\n"
        "#define INFO_PAGE_ROWS " + std::to_string(infoRows) + "\n"
        "#define SENT_SCREEN_ROWS " + std::to_string(sentRows) + "\n\n"
        "// The logo intro's colours at full strength: red, green, blue (0..63).\n"
        "#define GROUP_INTRO_LETTERS " + colour(g.introLetters) + "\n"
        "#define GROUP_INTRO_TEXT " + colour(g.introText) + "\n"
        "#define GROUP_INTRO_PROMPT " + colour(g.introPrompt) + "\n\n"
        "// The start-up check's refusals 1..4 (texts/StartupMessages.txt).\n";
    for (size_t n = 0; n < messages.size(); ++n)
        h += "#define STARTUP_MESSAGE_" + std::to_string(n + 1) + " " + CLiteral(messages[n]) + "\n";
    out.header = h;

    std::vector<std::string> formHead, formTail, requestHead, requestTail;
    if (!StampResultFile(sources, g, "FormFile.txt", formHead, formTail, error) ||
        !StampResultFile(sources, g, "RequestFile.txt", requestHead, requestTail, error))
        return false;
    for (const auto* lines : {&formHead, &formTail, &requestHead, &requestTail})
        if (lines->size() > 255) return error = "a result file's template has more than 255 fixed lines", false;
    out.resultTexts =
        "// Generated by groupc from the group folder (" + sources.groupDir + "):\n"
        "// the result files' fixed lines, code page 437, from texts/FormFile.txt and\n"
        "// texts/RequestFile.txt. Only the two file writers include it.\n"
        "#pragma once\n#include <stdint.h>\n\n"
        "// The .FRM's lines before and after the answers.\n" +
        LineArray("FormHeadLines", formHead) + LineArray("FormTailLines", formTail) +
        "\n// YOURNAME.REQ's lines before and after the answers.\n" +
        LineArray("RequestHeadLines", requestHead) + LineArray("RequestTailLines", requestTail);

    out.cmake =
        "# Generated by groupc from " + sources.groupDir + "/group.toml.\n"
        "set(GROUP_NAME " + CMakeQuoted(g.name) + ")\n"
        "set(GROUP_NAME_HTML " + CMakeQuoted(HtmlEscaped(g.name)) + ")\n"
        "set(GROUP_PREFIX " + CMakeQuoted(g.prefix) + ")\n"
        "set(GROUP_PACKAGE " + CMakeQuoted(g.package) + ")\n";
    return true;
}

}  // namespace group
