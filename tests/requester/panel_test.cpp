// The panel's slides on the emulated PC: the split value the display shows at
// every retrace, and how many retraces a slide waits for.
#include <gtest/gtest.h>
#include <vector>
#include "display/toolkit.h"
#include "platform/console.h"
#include "platform/host/machine.h"
#include "requester/panel.h"
#include "tests/requester/session.h"

namespace {

// The line compare at each retrace while fn runs, and the value it leaves.
struct Slide {
    std::vector<uint16_t> atRetrace;
    uint16_t after;
};

Slide Record(void (*fn)(), uint16_t before) {
    static const std::vector<uint8_t> data = session::RequesterData();
    host::MachineOptions options;
    host::Reset(options, data.data(), uint32_t(data.size()));
    con::Init();
    SplitScanLine = before;
    ApplySplitScanLine();
    Slide slide;
    host::OnRetrace([&slide] { slide.atRetrace.push_back(host::SplitLine()); });
    fn();
    host::OnRetrace(nullptr);
    slide.after = host::SplitLine();
    return slide;
}

TEST(Panel, SlidesInTwoScanLinesAFrameUntilTheStripShows) {
    Slide slide = Record(SlidePanelIn, 399);
    // 25 waits; at each after the first, one more pair of scan lines has come up
    // (the odd step of each pair is set right after the wait before it).
    ASSERT_EQ(slide.atRetrace.size(), 25u);
    EXPECT_EQ(slide.atRetrace[0], 399);
    for (size_t k = 1; k < 25; k++) EXPECT_EQ(slide.atRetrace[k], 399 - (2 * k - 1)) << "retrace " << k;
    EXPECT_EQ(slide.after, 351);
    EXPECT_EQ(SplitScanLine, 351);
}

TEST(Panel, SlidesOutTheSameWayBackToNoPanel) {
    Slide slide = Record(SlidePanelOut, 351);
    ASSERT_EQ(slide.atRetrace.size(), 25u);
    EXPECT_EQ(slide.atRetrace[0], 351);
    for (size_t k = 1; k < 25; k++) EXPECT_EQ(slide.atRetrace[k], 351 + (2 * k - 1)) << "retrace " << k;
    EXPECT_EQ(slide.after, 399);
    EXPECT_EQ(SplitScanLine, 399);
}

}  // namespace
