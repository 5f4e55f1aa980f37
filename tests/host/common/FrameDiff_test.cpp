#include "host/common/FrameDiff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace lumo::host {
namespace {

// Two frames of 300 x 40 pixels (three tile columns, the last one 44 wide; three bands, the
// last one 8 rows), with padded rows on the destination as a window surface may have.
class FrameDiffTest : public ::testing::Test {
protected:
    static constexpr int kW = 300, kH = 40;
    static constexpr size_t kSrcPitch = kW * 4, kDstPitch = kW * 4 + 16;

    std::vector<uint8_t> src = std::vector<uint8_t>(kSrcPitch * kH, 0);
    std::vector<uint8_t> dst = std::vector<uint8_t>(kDstPitch * kH, 0);

    void set(int x, int y, uint8_t v) { src[size_t(y) * kSrcPitch + size_t(x) * 4 + 1] = v; }
    std::vector<PixelRect> copy(bool whole = false) {
        return FrameDiff::copyChanged(dst.data(), kDstPitch, src.data(), kSrcPitch, kW, kH, whole);
    }
    bool same() const {
        for (int y = 0; y < kH; ++y)
            if (std::memcmp(&dst[size_t(y) * kDstPitch], &src[size_t(y) * kSrcPitch], kSrcPitch))
                return false;
        return true;
    }
};

TEST_F(FrameDiffTest, AnUnchangedFrameSendsNothing) {
    EXPECT_TRUE(copy().empty());
}

TEST_F(FrameDiffTest, ChangedTilesAreCopiedAndReportedUpToTheRightAndBottomEdges) {
    set(299, 39, 7);  // the last pixel: a narrow tile in a short band
    EXPECT_EQ(copy(), (std::vector<PixelRect>{{256, 32, 44, 8}}));
    EXPECT_TRUE(same());
}

TEST_F(FrameDiffTest, NeighbouringTilesMergeSeparateOnesDoNot) {
    set(10, 3, 1);
    set(130, 15, 1);  // the next tile of the same band
    set(260, 20, 1);  // another band
    set(5, 20, 1);    // same band, not touching
    EXPECT_EQ(copy(),
              (std::vector<PixelRect>{{0, 0, 256, 16}, {0, 16, 128, 16}, {256, 16, 44, 16}}));
    EXPECT_TRUE(same());
    EXPECT_TRUE(copy().empty());
}

TEST_F(FrameDiffTest, AWholeCopyReportsTheWholeFrame) {
    set(1, 1, 9);
    EXPECT_EQ(copy(/*whole=*/true), (std::vector<PixelRect>{{0, 0, kW, kH}}));
    EXPECT_TRUE(same());
}

TEST_F(FrameDiffTest, RandomChangesAlwaysLeaveTheTargetEqualToTheFrame) {
    srand48(3);
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i)
            set(int(lrand48() % kW), int(lrand48() % kH), uint8_t(lrand48()));
        copy();
        ASSERT_TRUE(same()) << round;
    }
}

TEST_F(FrameDiffTest, OnlyTheGivenRectanglesAreCopiedClippedToTheFrame) {
    set(10, 3, 1);    // inside the first rectangle
    set(200, 30, 1);  // inside the second, which reaches past the frame's corner
    set(100, 20, 1);  // in neither: left as it was
    const std::vector<PixelRect> given{{5, 0, 20, 10}, {190, 25, 200, 40}, {400, 0, 10, 10}};
    EXPECT_EQ(FrameDiff::copyRects(dst.data(), kDstPitch, src.data(), kSrcPitch, kW, kH, given),
              (std::vector<PixelRect>{{5, 0, 20, 10}, {190, 25, 110, 15}}));
    EXPECT_EQ(dst[size_t(3) * kDstPitch + 10 * 4 + 1], 1);
    EXPECT_EQ(dst[size_t(30) * kDstPitch + 200 * 4 + 1], 1);
    EXPECT_EQ(dst[size_t(20) * kDstPitch + 100 * 4 + 1], 0);
}

}  // namespace
}  // namespace lumo::host
