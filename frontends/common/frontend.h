// What every frontend of the emulated PC shares: the program it runs, the
// settings the common options give, and how a frontend is offered (one row of
// frontends/frontends.cpp: its option, its usage, its run).
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "frontends/common/key_script.h"
#include "platform/host/machine.h"

namespace frontend {

const int ExitUsage = 2;  // a wrong option, or a --dir that takes no file

// The program a host executable holds.
struct Program {
    const char* name;  // the command that "started" it, on the DOS screen
    void (*main)();
    const uint8_t* data;  // its data block
    uint32_t dataBytes;
};

struct Settings {
    const char* command = "";  // argv[0], for messages
    std::string keys, screen, wav;  // files: the key script, the final text memory, the sound
    std::vector<KeyAction> actions;  // the key script, read
    std::string frontendValue;       // what follows a frontend's option that takes one
    bool maxFramesGiven = false;
    bool dirGiven = false;  // --dir, checked before the run
    bool userFolder = false;  // --user-folder: the current directory is the user's folder for the program
    uint16_t keyLine = 0;  // scan lines after its frame's retrace edge that a scripted key comes
    bool fullscreen = false;  // the window starts full screen
    bool telnet = false;      // the door: telnet commands on standard I/O as well
    bool overwrite = false;   // the door: the program writes into --dir itself, as on a PC
    host::MachineOptions machine;
};

struct Frontend {
    const char* option;  // nullptr: the one chosen without an option
    const char* usage;   // what it adds to the usage line, e.g. "--headless --keys FILE"
    int (*run)(const Settings&, const Program&);
    bool takesValue = false;  // the option is followed by a value (Settings::frontendValue)
    bool needsKeys = false;   // runs only on a key script
};

// The whole of a file (a key script, a dropfile); false when it cannot be read.
bool ReadFile(const std::string& path, std::string& text);

// Whether dir exists, is a directory and takes files; if not, says so on stderr.
bool CheckDir(const char* command, const std::string& dir);

// The program on the machine as it is: its exit code, 124 past the frame limit,
// or 128 + the signal's number when one ended it (frontends/common/signals.h).
int RunProgram(void (*program)());

// The host programs' main: the options (one may choose a frontend from the
// table, which ends with the default), then that frontend's run.
int Main(int argc, char** argv, const Program& program, const Frontend* frontends);

}  // namespace frontend
