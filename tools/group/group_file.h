// The group file (group/group.toml, or GROUP_DIR/group.toml): every fact about the
// group that the programs, the art checker and the release print. A small TOML:
// `key = "text"`, `key = 12`, `key = [1, 2, 3]`, `[section]`, `[[board]]` for each
// board, `#` comments. Every key is known; an unknown or missing one is an error,
// so a typing mistake never passes silently.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace group {

struct Board {
    std::string name, number, kind;
    std::string role;  // the kind in words, as the info page says it; may be left out
};

struct Colour {
    int red = 0, green = 0, blue = 0;  // DAC strength, 0..63
};

struct GroupFile {
    std::string name, word, tag, prefix, zipPrefix, package, contact;
    int year = 0;
    std::string code, screens, logo, authors;
    Colour introLetters, introText, introPrompt;
    std::string applyIcon, applyIconColour, requesterIcon, requesterIconColour;
    std::vector<Board> boards;
};

// False with "FILE line N: what" when the file cannot be read or says something
// the format does not allow.
bool LoadGroupFile(const std::string& path, GroupFile& group, std::string& error);

// The facts as the text templates name them, as the file does: {name}, {word},
// {tag}, {prefix}, {zip_prefix}, {package}, {contact}, {credits.year},
// {credits.code}, {credits.screens}, {credits.logo}, {credits.authors},
// {icons.apply}, {icons.apply_colour}, {icons.requester}, {icons.requester_colour};
// and {prefix_caps}, the prefix in capitals, as a man page's title has it;
// {name_lower}, the name in small letters, as the requester's texts write it.
std::map<std::string, std::string> GroupFields(const GroupFile& group);

// A board's own fields for a line written once per board: {board}, {label} (the
// name and a colon), {number}, {kind}, {kind_lower}, {role} (the kind in small
// letters when the file gives no role).
std::map<std::string, std::string> BoardFields(const Board& board);

}  // namespace group
