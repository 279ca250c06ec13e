// The host programs' main: the emulated PC runs the program.
#include "platform/host/machine.h"

void ProgramMain();
extern const char ProgramName[];
extern const uint8_t ProgramData[];
extern const uint32_t ProgramDataBytes;

int main(int argc, char** argv) {
    return host::RunFrontend(argc, argv, ProgramName, ProgramMain, ProgramData, ProgramDataBytes);
}
