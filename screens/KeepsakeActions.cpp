/*
 * Builds card picture names and ready-made actions; the actions do nothing until the caller runs
 * them on a node.
 */
#include "screens/KeepsakeActions.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "screens/CollectionViewAssets.h"

namespace lumo {

// Id 7 gives "collect/card_7.png": the number is written without leading zeros.
std::string cardPicture(int id) {
    return std::string(assets::kCardPicturePrefix) + std::to_string(id) + ".png";
}

engine::Action* spinForever(float halfTurnSeconds) {
    // 360 and 0 look the same, so the reset is invisible and lets every round start from the same
    // angle.
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(halfTurnSeconds, 180),
        engine::RotateTo::create(halfTurnSeconds, 360),
        engine::CallFuncN::create([](engine::Node* n) { n->setRotation(0); }),
    }));
}

engine::FiniteTimeAction* moveAndScale(float seconds, const engine::Vec2& to, float scale) {
    return moveAndScale(seconds, to, scale, scale);
}

engine::FiniteTimeAction* moveAndScale(float seconds, const engine::Vec2& to, float scaleX,
                                       float scaleY) {
    // Spawn runs both parts side by side, so the flight takes `seconds` in all, not twice that.
    return engine::Spawn::create({
        engine::MoveTo::create(seconds, to),
        engine::ScaleTo::create(seconds, scaleX, scaleY),
    });
}

}  // namespace lumo
