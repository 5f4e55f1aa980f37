/*
 * Gives views their shared behaviour on stage: a touch listener and a 0.05 s tick, both started on
 * entering and stopped on leaving. The tick feeds a counter that onPlayEffect uses to space out
 * sounds. The hit tests turn a world point into the node's parent space before comparing it with
 * the node's box.
 */
#include "app/LumoBaseView.h"

#include "app/LumoSoundManager.h"
#include "app/RequiredAssets.h"
#include "app/ShellAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace lumo {

namespace {
// The key under which the tick is scheduled; onExit must use the same one to stop it.
constexpr const char* kEffectSchedule = "update_effect";
}

bool LumoBaseView::init() {
    onRun();
    return true;
}

void LumoBaseView::onEnter() {
    // A view that enters again keeps one listener, not two.
    touches_.listen(this, touchPriority_);
    schedule([this](float dt) { updateEffect(dt); }, kEffectSchedule, kEffectTick);
    Node::onEnter();
}

void LumoBaseView::onExit() {
    unschedule(kEffectSchedule);
    touches_.stop();
    Node::onExit();
}

void LumoBaseView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Off stage the number is only stored, and onEnter uses it later.
    if (touches_.isListening())
        touches_.listen(this, touchPriority_);
}

void LumoBaseView::updateEffect(float) {
    ++effectTicks_;
}

void LumoBaseView::onPlayEffect(const std::string& name) {
    // The count starts at 0 and grows only on stage, so a new view drops requests during its first
    // ten ticks too. A dropped sound is not queued.
    if (effectTicks_ <= 9)
        return;
    effectTicks_ = 0;
    LumoSoundManager::getInstance()->onPlayEffect(name);
}

namespace {
// A node that can take a click: shown on stage and not fully transparent. `local` gets the
// world point in the node's parent space, where its bounding box is.
bool clickable(const engine::Node* node, const engine::Vec2& point, engine::Vec2& local) {
    if (!node || !node->isVisibleOnStage() || node->getOpacity() == 0)
        return false;
    const engine::Node* parent = node->getParent();
    local = parent ? parent->convertToNodeSpace(point) : point;
    return true;
}
}  // namespace

bool LumoBaseView::getIsClickNode(engine::Node* node, const engine::Vec2& point) const {
    engine::Vec2 local;
    // The order matters: `local` is filled only when clickable() returns true.
    return clickable(node, point, local) && node->getBoundingBox().containsPoint(local);
}

bool LumoBaseView::getIsClickNodeRect(engine::Node* node, const engine::Vec2& point,
                                      float size) const {
    engine::Vec2 local;
    if (!clickable(node, point, local))
        return false;
    // `size` is in the parent's units, as the point is already converted: size 20 around (100, 50)
    // gives a square from (90, 40) to (110, 60).
    const engine::Rect square(local.x - size / 2, local.y - size / 2, size, size);
    return node->getBoundingBox().intersectsRect(square);
}

void LumoBaseView::addGrayLayer() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* gray = requireSprite(assets::kGrayLayerPicture);
    if (!gray)
        return;
    gray->setPosition(win.width / 2, win.height / 2);
    const engine::Size pic = gray->getContentSize();
    // Guards the division below. A 100 x 50 picture in a 1000 x 800 window gets scales 10 and 16,
    // so its proportions may change.
    if (pic.width > 0 && pic.height > 0) {
        gray->setScale(win.width / pic.width, win.height / pic.height);
    }
    addChild(gray);
}

}  // namespace lumo
