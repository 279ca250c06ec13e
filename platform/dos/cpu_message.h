// The text the start-up stub writes on a processor below a 386. It cannot come
// from the display toolkit's table (that code needs a 386 to run at all), so the
// stub takes the same message from the generated header as its own copy.
#pragma once
#include "group_facts.h"
#define CPU_CHECK_MESSAGE STARTUP_MESSAGE_1
