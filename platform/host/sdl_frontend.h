// The SDL2 window: the VGA picture at 4:3, keys from the keyboard, sound from
// the OPL2 emulator, virtual time paced to the wall clock.
#pragma once
#include <string>
#include <vector>
#include "platform/host/key_script.h"
#include "platform/host/machine.h"

namespace host {

// Runs the program; closing the window ends it with exit code 0.
int RunWindow(const MachineOptions& machine, const std::vector<KeyAction>& actions, void (*program)(),
              const uint8_t* dataBlock, uint32_t dataBytes, const std::string& screenFile);

// The program on the machine as it is: its exit code, or 124 past the frame limit.
int RunProgram(void (*program)());

}  // namespace host
