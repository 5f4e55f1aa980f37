// BM_Screen_GirlSpa: one frame of the girl's spa (game time on by 1/60 s, then the whole
// scene composed on one thread) in the middle of the hair wash: a dozen foam bubbles on her
// hair, some with rising bubbles, drop spots running with falling drops, and the shower
// head held over her hair spraying water, its loop playing. Arguments: the window size.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/LumoMainLayer.h"
#include "bench/BenchGame.h"
#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/MaskView.h"
#include "scenes/spa/MaskViewAssets.h"

namespace {

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 mid(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return node->getParent()->convertToWorldSpace(mid);
}

// A drag of the tool `name` on page 1 through `points`, one frame a move; `release`: let go.
void dragTool(lumo::MaskView* spa, const char* name, std::initializer_list<engine::Vec2> points,
              bool release) {
    auto& fingers = engine::Director::getInstance()->getEventDispatcher();
    engine::Node* tool = spa->getMaskToolView()->getToolNode(std::string("tool1/") + name);
    engine::Vec2 at = middleOf(tool);
    fingers.touchBegan(at);
    for (engine::Vec2 to : points) {
        const engine::Vec2 from = at;
        for (int i = 1; i <= 12; ++i) {
            bench::play(1.0 / 60);
            at = from + (to - from) * (static_cast<float>(i) / 12);
            fingers.touchMoved(at);
        }
    }
    if (release)
        fingers.touchEnded(at);
}

void BM_Screen_GirlSpa(benchmark::State& state) {
    srand48(1);
    if (!bench::launchGame(state, 4, {static_cast<float>(state.range(0)),
                                      static_cast<float>(state.range(1))}))
        return;
    bench::play(2.0);  // the tool pages have scrolled in
    auto* spa = dynamic_cast<lumo::MaskView*>(lumo::LumoMainLayer::getInstance()->getUINode());
    if (!spa) {
        state.SkipWithError("no spa screen");
        return;
    }
    engine::Node* foam = spa->getLayer(lumo::assets::kFoamNode);
    std::vector<engine::Vec2> areas;
    for (engine::Node* area : foam->getChildren())
        areas.push_back(middleOf(area));
    dragTool(spa, "xifalu", {areas[0], areas[1], areas[2], areas[1] + engine::Vec2(0, -40)}, true);
    bench::play(0.5);
    // The spray (the copy's left edge) over the drop spots at her sides, below the foam.
    const engine::Vec2 spray(85 * lumo::LumoScreenManager::getScreenSmallScale(), 0);
    std::vector<engine::Vec2> sides;
    for (engine::Node* spot : spa->getLayer(lumo::assets::kHairDropsNode)->getChildren()) {
        const engine::Vec2 at = middleOf(spot);
        if (spot->getName() == lumo::assets::kDrippingSpot && at.y < areas[3].y)
            sides.push_back(at + spray);
    }
    dragTool(spa, "pentou1", {sides[0], sides[1], sides[0] + engine::Vec2(0, 30)}, false);
    bench::play(0.3);
    // What is on screen, reported beside the time.
    int dripping = 0;
    for (engine::Node* spot : spa->getLayer(lumo::assets::kHairDropsNode)->getChildren())
        dripping += spot->getChildrenCount() > 0;
    state.counters["bubbles"] = static_cast<double>(foam->getChildrenCount() - areas.size());
    state.counters["dripping"] = dripping;
    state.counters["dragging"] = spa->getMaskToolView()->getDropingView() != nullptr;
    bench::runFrames(state);
    bench::endGame();
}
BENCHMARK(BM_Screen_GirlSpa)->Apply(bench::screenSizes);

}  // namespace
