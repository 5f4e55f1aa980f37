// BM_Screen_PrinceSpa: one frame of the prince's spa (game time on by 1/60 s, then the whole
// scene composed on one thread) in the middle of the shave: page 2, the upper half of the
// beard trimmed, the shaver held on the beard throwing clipped hair, its buzz looping, the
// prince wincing, and the finger rubbing to and fro so the beard canvas is painted and
// uploaded on the paint engine's ticks. Arguments: the window size.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/LumoMainLayer.h"
#include "bench/BenchGame.h"
#include "scenes/spa/PrinceMaskToolView.h"
#include "scenes/spa/PrinceMaskView.h"
#include "scenes/spa/PrinceMaskViewAssets.h"

namespace {

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 mid(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return node->getParent()->convertToWorldSpace(mid);
}

void BM_Screen_PrinceSpa(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 7, {static_cast<float>(state.range(0)),
                                      static_cast<float>(state.range(1))}))
        return;
    bench::play(2.0);  // the tool pages have scrolled in
    auto* spa = dynamic_cast<lumo::PrinceMaskView*>(lumo::LumoMainLayer::getInstance()->getUINode());
    if (!spa) {
        state.SkipWithError("no prince's spa screen");
        return;
    }
    lumo::PrinceMaskToolView* tray = spa->getPrinceMaskToolView();
    tray->setCurrentPage(lumo::PrinceMaskToolView::kShavePage);
    tray->onInitPage(true);
    bench::play(0.3);

    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    engine::Vec2 at = middleOf(tray->getToolNode("tool2/tixudao"));
    fingers.touchBegan(at);
    at += engine::Vec2(0, 100);
    fingers.touchMoved(at);
    bench::play(0.4);
    // The shaver's working point (0.18, 0.34 of the copy) over the upper row of hit areas.
    const engine::Sprite* copy = tray->getDropingView();
    const float k = copy ? copy->getScale() : 1.f;
    const engine::Size size = copy ? copy->getContentSize() : engine::Size();
    const engine::Vec2 toFinger(0.18f * size.width * k, -0.34f * size.height * k);
    std::vector<engine::Vec2> row;
    for (engine::Node* area : spa->getLayer(lumo::assets::kBeardHitsNode)->getChildren())
        if (row.size() < 5)
            row.push_back(middleOf(area) + toFinger);
    for (engine::Vec2 p : row) {
        bench::play(1.0 / 60);
        fingers.touchMoved(p);
    }
    bench::play(0.3);
    state.counters["passed"] = [&] {
        int n = 0;
        for (engine::Node* area : spa->getLayer(lumo::assets::kBeardHitsNode)->getChildren())
            n += area->getOpacity() != 255;
        return n;
    }();
    state.counters["pained"] = spa->getLayer(lumo::assets::kPainedFaceNode)->isVisible();
    const engine::Vec2 a = row[1], b = row[2];
    bool flip = false;
    for (auto _ : state) {
        fingers.touchMoved((flip = !flip) ? a : b);
        engine::Director::getInstance()->tick(bench::kFrame);
    }
    fingers.touchEnded(a);
    bench::endGame();
}
BENCHMARK(BM_Screen_PrinceSpa)->Apply(bench::screenSizes);

}  // namespace
