// SIGINT, SIGTERM and SIGHUP end a window or a headless run as they end a
// terminal session: at the next frame, with exit code 128 + the signal's number,
// the files the program had open removed (RunProgram), so none stays half
// written. Asked a second time before that, the process ends at once.
#pragma once

namespace frontend {

struct EndedBySignal {
    int signal;
};

void CatchEndSignals();
// The signal that asked for the end, 0 while none did.
int EndSignal();
// Throws EndedBySignal once one came: called at each frame.
void CheckEndSignal();

}  // namespace frontend
