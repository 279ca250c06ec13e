// The start-up stub keeps its own copy of message 1 (it must write it without
// running any C++); it must stay the display toolkit's text, and be in the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "display/toolkit.h"
#include "platform/dos/cpu_message.h"
#include "tests/common/tool_run.h"

TEST(CpuMessage, IsTheToolkitsMessageOne) { EXPECT_STREQ(CPU_CHECK_MESSAGE, StartupMessages[1]); }

TEST(CpuMessage, IsInTheNearImageWithItsEnd) {
    std::vector<uint8_t> image = dosruntime::ReadBytes(dosruntime::FixtureFile("fixture.bin"));
    const char* m = CPU_CHECK_MESSAGE;
    auto at = std::search(image.begin(), image.end(), m, m + std::strlen(m) + 1);
    EXPECT_NE(at, image.end());
}
