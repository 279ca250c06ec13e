// --user-folder, what the desktop entries start with: a program started from a
// menu has no working directory of its own (usually $HOME), so it works in a
// folder of the user's own instead, where its files and captures go together:
// one named after the group (SOLVERNAXiS) in the user's documents folder
// (XDG_DOCUMENTS_DIR, as xdg-user-dirs sets it), else in the home folder. The folder is made when
// missing; the documents folder never is.
#pragma once
#include <string>

namespace frontend {

// The folder for this user; false (with a message) when there is no home.
bool UserFolder(const char* command, std::string& folder);
// Makes the folder when missing and makes it the current directory; false,
// with a message, when either fails.
bool EnterUserFolder(const char* command, const std::string& folder);

}  // namespace frontend
