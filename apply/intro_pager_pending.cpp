// Until the logo intro and the info pager arrive: start-up goes on in text mode,
// and the info entry hands back at once with the palette black.
#include "apply/info_pager.h"
#include "apply/logo_intro.h"
#include "display/toolkit.h"

void LogoIntro() {
    SetVideoMode(3);
    FlushKeyboard();
}

void RunInfoPager() { FadeToBlack(); }
