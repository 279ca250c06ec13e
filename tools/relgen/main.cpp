// relgen: the release texts from their sources, release/VERSION and the group
// file (the build's own unless --group FILE names another).
//
//   relgen field RELEASE NAME                      prints one field (zip, date, ...)
//   relgen dos RELEASE SOURCE OUT LINES COLUMNS    a DOS text: code page 437, CR LF,
//                                                  at most LINES lines (0: any
//                                                  number) of COLUMNS
//   relgen text RELEASE SOURCE OUT [NAME=FILE...]  a package text: UTF-8 as written;
//                                                  {NAME} is FILE's text with its
//                                                  own fields put in (a part two
//                                                  man pages share)
#include <cstdio>
#include <string>
#include <vector>
#include "tools/assetc/core/assets.h"
#include "base/cp437.h"
#include "tools/relgen/release.h"

namespace {

int Fail(const std::string& message) {
    fprintf(stderr, "relgen: %s\n", message.c_str());
    return 1;
}

int Usage() {
    return Fail("usage: relgen [--group FILE] field RELEASE NAME | dos RELEASE SOURCE OUT LINES COLUMNS |"
                " text RELEASE SOURCE OUT [NAME=FILE...]"),
           2;
}

// Code page 437 with CR LF after every line, the blanks at line ends dropped;
// false when a line is too wide, the text too long or a character has no code.
bool DosText(const std::vector<std::u32string>& lines, size_t maxLines, size_t maxColumns, std::string& out,
             std::string& error) {
    if (maxLines && lines.size() > maxLines)
        return error = std::to_string(lines.size()) + " lines, more than " + std::to_string(maxLines), false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::u32string line = lines[n];
        line.erase(line.find_last_not_of(U' ') + 1);
        const std::string where = "line " + std::to_string(n + 1) + " of the text: ";
        if (line.size() > maxColumns)
            return error = where + std::to_string(line.size()) + " columns, more than " + std::to_string(maxColumns),
                   false;
        for (char32_t ch : line) {
            uint8_t code;
            // Control codes would move a viewer's cursor, not show a character.
            if (ch < 0x20 || !base::UnicodeToCp437(ch, code))
                return error = where + "\"" + base::EncodeUtf8(ch) + "\" is not a code page 437 character", false;
            out += char(code);
        }
        out += "\r\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string groupPath = GROUP_FILE;
    if (args.size() >= 2 && args[0] == "--group") {
        groupPath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return Usage();
    group::GroupFile group;
    relgen::Fields fields;
    std::string error;
    if (!group::LoadGroupFile(groupPath, group, error)) return Fail(error);
    if (!relgen::LoadRelease(args[1], group, fields, error)) return Fail(error);
    const std::string& command = args[0];
    if (command == "field" && args.size() == 3) {
        if (!fields.count(args[2])) return Fail("no field " + args[2]);
        printf("%s\n", fields[args[2]].c_str());
        return 0;
    }
    bool dos = command == "dos" && args.size() == 6;
    if (!dos && !(command == "text" && args.size() >= 4)) return Usage();
    for (size_t i = 4; !dos && i < args.size(); ++i) {
        size_t eq = args[i].find('=');
        std::string part;
        if (eq == std::string::npos) return Usage();
        if (!assetc::ReadFile(args[i].substr(eq + 1), part)) return Fail(args[i].substr(eq + 1) + ": cannot read");
        // The part takes the fields as its text does (the group's name, say).
        bool utf8;
        std::vector<std::u32string> partLines;
        if (!group::Stamp(base::DecodeUtf8(part, utf8), fields, group.boards, partLines, error) || !utf8)
            return Fail(args[i].substr(eq + 1) + ": " + (utf8 ? error : "not UTF-8"));
        part.clear();
        for (size_t n = 0; n < partLines.size(); ++n) part += (n ? "\n" : "") + base::EncodeUtf8(partLines[n]);
        fields[args[i].substr(0, eq)] = part;  // the field's line ends it
    }
    std::string source;
    if (!assetc::ReadFile(args[2], source)) return Fail(args[2] + ": cannot read");
    bool ok;
    std::u32string text = base::DecodeUtf8(source, ok);
    if (!ok) return Fail(args[2] + ": not UTF-8");
    std::vector<std::u32string> lines;
    if (!group::Stamp(text, fields, group.boards, lines, error)) return Fail(args[2] + ": " + error);
    std::string out;
    if (dos) {
        if (!DosText(lines, std::stoul(args[4]), std::stoul(args[5]), out, error)) return Fail(args[2] + ": " + error);
    } else {
        for (const std::u32string& line : lines) out += base::EncodeUtf8(line) + "\n";
    }
    if (!assetc::WriteFile(args[3], out)) return Fail(args[3] + ": cannot write");
    return 0;
}
