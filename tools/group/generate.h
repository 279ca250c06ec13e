// What groupc makes of a group folder and the assets' text templates.
#pragma once
#include <string>
#include "tools/group/group_file.h"

namespace group {

struct Sources {
    std::string groupDir, assetsDir;
};

struct Outputs {
    std::string header;       // group_facts.h
    std::string resultTexts;  // result_texts.h
    std::string cmake;        // group.cmake
};

bool Generate(const Sources& sources, Outputs& out, std::string& error);

// GROUP_DIR/texts/NAME when the group has its own, else ASSETS_DIR/texts/NAME.
std::string TemplatePath(const Sources& sources, const std::string& name);

// A text as code page 437 bytes; false, naming the character, when one has none.
bool ToCp437(const std::string& utf8, std::string& bytes, std::string& error);

// Code page 437 bytes as a C string literal that reads the same in C++ and in the
// DOS stub's assembly: printable ASCII as it is, everything else in octal.
std::string CLiteral(const std::string& bytes);

}  // namespace group
