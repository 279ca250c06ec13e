// What a door call hands the board. The program runs in a working folder of
// the call's own inside --dir; when the call ends, however it ends, each file
// the program made whole (closed by itself, no write on it failed) moves into
// --dir under a name that replaces nothing there, the rest goes with the
// folder, and one line per call goes to the calls log in --dir.
#pragma once
#include <string>
#include <vector>

namespace terminal {

struct CallFolder {
    std::string dir;   // --dir: where the results are kept
    std::string work;  // where the program writes: a folder of the call's own, or dir itself
};

// A new folder of the call's own in `dir`; with `overwrite` the program writes
// into dir itself, as it would on a PC (a later call replaces an earlier one's
// file of the same name). False with errno set.
bool OpenCallFolder(const std::string& dir, bool overwrite, CallFolder& out);

// `name` kept as the nth file of that name: NAME.EXT, NAME-2.EXT, NAME-3.EXT, ...
std::string KeptName(const std::string& name, int nth);

// Moves what the program made whole into dir (the names kept, in the order
// made), removes what it did not and then the call's folder.
std::vector<std::string> CollectResults(const CallFolder& f);

// One line for the call in dir's calls log, fields by tabs: local date and time,
// node, caller (UTF-8), program, exit code, the files kept ("-" for none).
const char CallsLog[] = "calls.log";
std::string CallLogLine(const std::string& when, long node, const std::string& caller, const std::string& program,
                        int code, const std::vector<std::string>& kept);
bool AppendCallLog(const std::string& dir, const std::string& line);
std::string LocalTimeNow();  // 2026-12-26T11:03:29+0000

}  // namespace terminal
