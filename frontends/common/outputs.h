// The files a user asks for beside the program's own: --screen, --wav, a key
// script's shot and screen, the window's Ctrl+F5 and Ctrl+F6. One that cannot be
// written is named with the reason on stderr, and the run then ends with exit
// code 1 whatever the program's was, so a script never takes a missing file for
// a success. The program's own files are not touched.
#pragma once
#include <stdio.h>
#include <string>

namespace frontend {

const int ExitOutputFailed = 1;

void ResetOutputs(const char* command);  // a new run; command (argv[0]) starts each message
// Reports a file not written; errno at the call gives the reason (0: none known).
void OutputFailed(const std::string& path);
bool AnyOutputFailed();

// Closes a file being written; true when all of it reached the file. On false,
// errno says why (the first failure's, as the write left it, or the close's).
// A writer sets errno to 0 before it opens the file.
bool CloseOutput(FILE* f, bool written);

}  // namespace frontend
