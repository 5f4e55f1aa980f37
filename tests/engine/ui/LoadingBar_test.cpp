/*
 * Checks the percent that a loading bar keeps for ordinary and odd inputs, then draws a bar and
 * counts painted columns to see that its width follows the percent. Pixels come from the
 * director's last frame, so a change to the bar has to be followed by a step before it can be
 * measured.
 */
#include "engine/ui/LoadingBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

namespace {

using engine::LoadingBar;

class LoadingBarTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        director()->setPainter(nullptr);
        EngineTest::TearDown();
    }
    // Window columns painted on the row through the bar's middle.
    int paintedColumns(LoadingBar* bar) {
        step();
        const engine::Image* f = director()->getLastFrame();
        int n = 0;
        // Image rows count from the top and window rows from the bottom, hence the flip. Row 50
        // crosses a bar that covers rows 45 to 54. The comparison adds 1 or 0 for each column.
        for (int x = 0; x < f->getWidth(); ++x)
            n += f->getPixel(x, f->getHeight() - 1 - 50).g > 0;
        return n;
    }
};

TEST_F(LoadingBarTest, PercentIsClamped) {
    LoadingBar* bar = LoadingBar::create();
    // NaN compares false with everything, so a simple clamp could let it through; it has to end up
    // as 0.
    const float cases[][2] = {{50, 50},
                              {150, 100},
                              {-5, 0},
                              {100, 100},
                              {0, 0},
                              {33.5f, 33.5f},
                              {std::numeric_limits<float>::infinity(), 100},
                              {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        bar->setPercent(c[0]);
        EXPECT_EQ(bar->getPercent(), c[1]) << c[0];
    }
}

TEST_F(LoadingBarTest, ShowsThePictureUpToThePercentFromTheLeft) {
    engine::Compositor::install(1);
    engine::RefPtr<engine::Image> img = engine::Image::createWithRGBA(100, 10);
    for (int i = 0; i < 1000; ++i)
        img->setPixel(i % 100, i / 100, {0, 255, 0, 255});
    LoadingBar* bar = LoadingBar::create();
    bar->setTexture(engine::Texture::create(*img));
    EXPECT_EQ(bar->getContentSize(), (engine::Size(100, 10)));
    bar->setAnchorPoint(engine::Vec2(0, 0));
    bar->setPosition(20, 45);
    scene()->addChild(bar);
    // The picture is 100 columns wide, so one percent is one column.
    const float cases[][2] = {{40, 40}, {0, 0}, {100, 100}, {250, 100}, {-10, 0}};
    for (const auto& c : cases) {
        bar->setPercent(c[0]);
        EXPECT_EQ(paintedColumns(bar), static_cast<int>(c[1])) << c[0];
    }
    // From the left: at 40 % columns 20..59 are painted, 60 is not.
    bar->setPercent(40);
    step();
    const engine::Image* f = director()->getLastFrame();
    EXPECT_GT(f->getPixel(20, f->getHeight() - 51).g, 0);
    EXPECT_EQ(f->getPixel(60, f->getHeight() - 51).g, 0);
    // Now the right-hand end is kept: at 40 % that is columns 80 to 119, so column 20 must be
    // bare.
    bar->setDirection(LoadingBar::Direction::Right);
    step();
    f = director()->getLastFrame();
    EXPECT_EQ(f->getPixel(20, f->getHeight() - 51).g, 0);
    EXPECT_GT(f->getPixel(119, f->getHeight() - 51).g, 0);
}

}  // namespace
