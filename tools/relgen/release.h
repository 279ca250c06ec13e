// The facts of one release, read from release/VERSION, and every form of them the
// release texts print: the version, the date as the NFO, the changelog and the zip
// entries want it, and the zip's 8.3 name; beside them the group's own facts.
#pragma once
#include <string>
#include "tools/group/group_file.h"
#include "tools/group/stamp.h"

namespace relgen {

using group::Fields;

// Reads "version D.DD" and "date YYYY-MM-DD" lines ('#' starts a comment) and
// derives the rest; false with a message when the file says less or says it wrong.
// The group's fields come with them, and the zip is named with its prefix.
bool LoadRelease(const std::string& path, const group::GroupFile& group, Fields& fields, std::string& error);

}  // namespace relgen
