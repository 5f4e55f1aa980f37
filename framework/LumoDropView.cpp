/*
 * Carries one drag from pick-up to landing. onDropBegin puts a copy on the effect layer,
 * onDropMove places it under the touch, and onDropEnd by default sends it on a timed flight home
 * whose last step removes it and settles the source node. dropNode_, dropingView_ and returning_
 * hold the state between these calls, with returning_ marking a copy in flight. A new drag, a
 * cancel or leaving the stage settles such a flight first.
 */
#include "framework/LumoDropView.h"

#include "app/LumoEffectLayer.h"
#include "app/LumoScreenManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "framework/FrameworkAssets.h"

namespace lumo {

namespace {
constexpr float kTrailFade = 1.0f;
constexpr float kTrailMinSegment = 1.0f;
constexpr float kTrailWidth = 10.0f;  // x the small scale

// A null touch counts as the window's origin, and without an effect layer the window location
// comes back unconverted.
engine::Vec2 onEffectLayer(engine::Touch* touch) {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    const engine::Vec2 at = touch ? touch->getLocation() : engine::Vec2();
    return effects ? effects->convertToNodeSpace(at) : at;
}
}  // namespace

void LumoDropView::setDropingView(engine::Sprite* sprite) {
    dropingView_ = sprite;
}

// Tools in one tray share a parent, so the tag ties a shadow to its tool: for a node tagged 3, a
// shadow tagged 4 is left alone.
void LumoDropView::setShadowsVisible(engine::Node* node, bool visible) {
    if (!node || !node->getParent())
        return;
    for (engine::Node* sibling : node->getParent()->getChildren())
        if (sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            sibling->setVisible(visible);
}

engine::Node* LumoDropView::getYingZi(engine::Node* node) {
    if (!node || !node->getParent())
        return nullptr;
    for (engine::Node* sibling : node->getParent()->getChildren())
        if (sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            return sibling;
    return nullptr;
}

void LumoDropView::onDropBegin(engine::Touch* touch, const std::string& picture,
                               bool keepVisible, bool trail) {
    // Must come before the source is hidden: landing the old flight shows its source, and if the
    // same tool is picked up again that would undo the hiding below.
    finishReturn();
    engine::Node* source = getDropNode();
    if (source) {
        source->setVisible(keepVisible);
        if (!keepVisible)
            setShadowsVisible(source, false);
    }

    engine::Sprite* copy = nullptr;
    if (!picture.empty()) {
        copy = engine::Sprite::create(picture);
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(source)) {
        // Passing the texture rect keeps the copy to the source's own part of the texture when
        // several pictures share it.
        copy = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    } else {
        // Also reached with no source at all. The empty sprite lets the drag go on, so moving and
        // releasing still work with nothing to see.
        engine::logError("tray", "a dragged node that is not a picture needs a copy picture: \"" +
                                     (source ? source->getName() : std::string()) + "\"");
        copy = engine::Sprite::create();
    }
    if (!copy)
        return;
    setDropingView(copy);
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (effects)
        effects->addChild(copy, LumoEffectLayer::kDropViewZ, LumoEffectLayer::kDropViewName);
    // One factor sizes both the copy and its trail: at 0.5 the sprite is halved and the trail is
    // 10 x 0.5 = 5 wide.
    const float small = LumoScreenManager::getScreenSmallScale();
    copy->setScale(small);
    copy->setPosition(onEffectLayer(touch));

    removeTrail();
    if (trail && effects) {
        trail_ = engine::MotionStreak::create(kTrailFade, kTrailMinSegment, kTrailWidth * small,
                                              engine::Color3B::white(),
                                              std::string(assets::kDropTrailPicture));
        if (trail_) {
            // Placed before it joins the layer, so the trail starts at the copy and not at the
            // layer's origin.
            trail_->setPosition(copy->getPosition());
            effects->addChild(trail_.get());
        }
    }
}

void LumoDropView::onDropMove(engine::Touch* touch) {
    engine::Sprite* copy = getDropingView();
    if (!copy)
        return;
    copy->setPosition(onEffectLayer(touch));
    if (trail_)
        trail_->setPosition(copy->getPosition());
}

// The trail goes after the callback, whatever an override does there, so a flight started by it
// runs without one.
void LumoDropView::onDropEnd(engine::Touch* touch) {
    onDropEndCallBack(touch);
    removeTrail();
}

void LumoDropView::onDropEndCallBack(engine::Touch*) {
    onRemoveDropView(DROP_NODE_VISIBLE::Show);
}

namespace {
// Keep matches neither branch, so a source hidden at the start of the drag stays hidden.
void applyReturn(engine::Node* source, DROP_NODE_VISIBLE v) {
    if (!source)
        return;
    if (v == DROP_NODE_VISIBLE::Show) {
        source->setVisible(true);
        LumoDropView::setShadowsVisible(source, true);
    } else if (v == DROP_NODE_VISIBLE::Hide) {
        source->setVisible(false);
    }
}
}  // namespace

void LumoDropView::onRemoveDropView(DROP_NODE_VISIBLE v) {
    // Local references keep both nodes alive while the members are reset and the copy leaves its
    // parent.
    engine::RefPtr<engine::Sprite> copy = dropingView_;
    engine::RefPtr<engine::Node> source = dropNode_;
    // Here `v` is applied before the call returns. With a flight it waits for the landing, so
    // dropNode_ is still set when the caller continues.
    if (!copy || !copy->isRunning() || !source || !source->getParent()) {
        // Nothing to fly (the effect layer was emptied, or nothing to fly to).
        if (copy && copy->getParent())
            copy->removeFromParent();
        dropingView_.reset();
        applyReturn(source.get(), v);
        dropNode_.reset();
        return;
    }
    // The source's position is in its own parent's space, so it goes through world space into that
    // of the copy's parent; the two may be placed and scaled differently.
    const engine::Vec2 world = source->getParent()->convertToWorldSpace(source->getPosition());
    const engine::Vec2 target =
        copy->getParent() ? copy->getParent()->convertToNodeSpace(world) : world;
    returning_ = source;
    // Held by the callback, so the view outlives the flight even if its owner lets it go.
    engine::RefPtr<LumoDropView> self(this);
    copy->runAction(engine::Sequence::create({
        engine::MoveTo::create(kReturnTime, target),
        engine::CallFunc::create([self, copy, source, v] {
            if (copy->getParent())
                copy->removeFromParent();
            // A later drag may have replaced what the view points at; only this flight's
            // own copy and source are let go.
            if (self->dropingView_ == copy)
                self->dropingView_.reset();
            applyReturn(source.get(), v);
            if (self->dropNode_ == source)
                self->dropNode_.reset();
            if (self->returning_ == source)
                self->returning_.reset();
        }),
    }));
}

void LumoDropView::finishReturn() {
    if (!returning_)
        return;
    engine::RefPtr<engine::Node> source = std::move(returning_);
    if (dropingView_) {
        // Stops the flight's closing callback. If the same node is being dragged again, that
        // callback would find dropNode_ equal to its source and clear it in the middle of the new
        // drag.
        dropingView_->stopAllActions();
        if (dropingView_->getParent())
            dropingView_->removeFromParent();
        dropingView_.reset();
    }
    // Show applies here whatever value the flight was started with.
    applyReturn(source.get(), DROP_NODE_VISIBLE::Show);
}

void LumoDropView::onCancelDrop() {
    finishReturn();
    // A copy in flight was already dropped by finishReturn, so one found here is still under the
    // finger.
    if (dropingView_) {
        dropingView_->stopAllActions();
        if (dropingView_->getParent())
            dropingView_->removeFromParent();
        dropingView_.reset();
    }
    removeTrail();
    applyReturn(dropNode_.get(), DROP_NODE_VISIBLE::Show);
    dropNode_.reset();
}

void LumoDropView::removeTrail() {
    // The effect layer may have been emptied already, leaving the trail without a parent but still
    // referenced here.
    if (trail_ && trail_->getParent())
        trail_->removeFromParent();
    trail_.reset();
}

void LumoDropView::onExit() {
    onCancelDrop();
    LumoBaseView::onExit();
}

}  // namespace lumo
