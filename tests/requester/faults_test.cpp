// requester's full request with every DOS file call failing in turn.
#include "tests/common/sweep.h"
#include "tests/requester/session.h"

namespace {
class RequesterDosFaults : public testing::TestWithParam<faults::Slice> {};

TEST_P(RequesterDosFaults, EveryCallFailingEndsAsPromised) {
    faults::Target t = {session::Requester, std::string(SOURCE_DIR) + "/tests/requester/scripts/full.keys",
                        "YOURNAME.REQ", "Could not write YOURNAME.REQ!", "rename YOURNAME.REQ 2 <yourname>.REQ"};
    RecordProperty("runs", int(faults::Sweep(t, GetParam())));
}
INSTANTIATE_TEST_SUITE_P(Full, RequesterDosFaults, testing::ValuesIn(faults::Slices()), faults::SliceName);
}  // namespace
