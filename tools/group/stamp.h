// Puts fields into a text source a person edits: the release texts, the result
// files' fixed lines, the start-up messages.
//
// A field is written {name}. Written with blanks inside its braces, the braces and
// the blanks are the field's width, so a box drawn around it keeps its shape:
// "{version   }" is the version filled with blanks to 12 columns, and a value
// wider than that is an error, not a broken box. A line that holds a board
// field ({board}, {label}, {number}, {kind}, {kind_lower}, {role}) is written
// once for each board, in the group file's order.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "tools/group/group_file.h"

namespace group {

using Fields = std::map<std::string, std::string>;

// True when the line holds a board's field.
bool HasBoardField(const std::u32string& line);

bool Stamp(const std::u32string& source, const Fields& fields, const std::vector<Board>& boards,
           std::vector<std::u32string>& lines, std::string& error);

// The source's lines as they are, split on LF; a CR before it belongs to the line
// break, not the line.
std::vector<std::u32string> SplitLines(const std::u32string& text);

}  // namespace group
