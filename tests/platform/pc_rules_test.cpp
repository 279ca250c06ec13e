// The rules pc.h states, on the emulated PC: the same table of checks that
// RTCHECK.EXE runs on DOS in DOSBox.
#include <gtest/gtest.h>
#include "platform/host/machine.h"
#include "platform/pc.h"
#include "tests/common/fresh_pc.h"
#include "testkit/pc_rules.h"

TEST(PcRules, EveryCheckOfTheTableHolds) {
    FreshPc();
    ASSERT_GT(rules::CheckCount, 0);
    for (uint8_t i = 0; i < rules::CheckCount; i++) EXPECT_TRUE(rules::Checks[i].run()) << rules::Checks[i].name;
}

bool LastHookSawTheOthersInOrder;

TEST(PcRules, ExitHooksUpToTheLimitRunLastRegisteredFirst) {
    FreshPc();
    LastHookSawTheOthersInOrder = false;
    EXPECT_TRUE(rules::FillExitHooks([] { LastHookSawTheOthersInOrder = rules::ExitHooksRanInOrder(); }));
    EXPECT_THROW(pc::Exit(3), host::ProgramExit);
    EXPECT_TRUE(LastHookSawTheOthersInOrder);
    EXPECT_TRUE(rules::ExitHooksRanInOrder());
    EXPECT_EQ(host::ExitCode(), 3);
}
