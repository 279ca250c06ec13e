// apply's typical application with every DOS file call failing in turn.
#include "tests/apply/session.h"
#include "tests/common/sweep.h"

namespace {
class ApplyDosFaults : public testing::TestWithParam<faults::Slice> {};

TEST_P(ApplyDosFaults, EveryCallFailingEndsAsPromised) {
    faults::Target t = {session::Apply, std::string(SOURCE_DIR) + "/tests/apply/scripts/typical.keys",
                        "THE_TEST.FRM", "Could not write THE_TEST.FRM!", "Now upload THE_TEST.FRM 2 one of our hq's!"};
    RecordProperty("runs", int(faults::Sweep(t, GetParam())));
}
INSTANTIATE_TEST_SUITE_P(Typical, ApplyDosFaults, testing::ValuesIn(faults::Slices()), faults::SliceName);
}  // namespace
