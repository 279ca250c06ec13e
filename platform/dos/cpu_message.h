// The text the start-up stub writes on a processor below a 386. It cannot come
// from the display toolkit's table (that code needs a 386 to run at all), so the
// stub keeps its own copy; a host test holds it equal to StartupMessages[1].
#pragma once
#define CPU_CHECK_MESSAGE "this Solvernaxis product requires at least a 386!"
