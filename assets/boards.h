// The group's four headquarter boards as both programs' result files list them:
// the name and a colon filled to 12 characters, an 18-character number (two of
// them unlisted), a space and the board's role. The screens show the same boards.
#pragma once

const char* const BoardLines[4] = {
    "Cold Forge: +49-6221-555-01930 [WHQ]",
    "Nightwire:  +44-1632-555-01777 [EHQ]",
    "Glasshouse: +1-212-555-PRIVATE [UHQ]",
    "Harbour:    +46-8-555-UNLISTED [DST]",
};
