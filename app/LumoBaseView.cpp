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
    listenWithPress(touches_, touchPriority_);
    schedule([this](float dt) { updateEffect(dt); }, kEffectSchedule, kEffectTick);
    Node::onEnter();
}

void LumoBaseView::onExit() {
    releasePress();
    unschedule(kEffectSchedule);
    touches_.stop();
    Node::onExit();
}

void LumoBaseView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touches_.isListening())
        listenWithPress(touches_, touchPriority_);
}

void LumoBaseView::listenWithPress(engine::TouchTaker& taker, int priority) {
    taker.listen(
        this, priority,
        engine::TouchTaker::Handlers{
            [this](engine::Touch* t, engine::Event* e) {
                releasePress();
                const bool claimed = onTouchBegan(t, e);
                if (claimed)
                    pressClickNode();
                return claimed;
            },
            [this](engine::Touch* t, engine::Event* e) {
                // The view sees the button's own look (a tool lifted out of the tray is
                // copied at its true size and flies back to its true place).
                unshowPress();
                onTouchMoved(t, e);
                // Off the button it looks released; back on it, held again. The test is
                // made on the button's own box, not the squashed one.
                if (engine::RefPtr<engine::Node> node = held_) {
                    if (node == getClickNode() && getIsClickNode(node.get(), t->getLocation()))
                        showPress(node.get());
                    else if (node != getClickNode())
                        held_.reset();  // the view let it go (a tool lifted out of its tray)
                }
            },
            [this](engine::Touch* t, engine::Event* e) {
                // Restored first: what the tap does next reads the button's own scale.
                releasePress();
                onTouchEnded(t, e);
            },
            [this](engine::Touch* t, engine::Event* e) {
                releasePress();
                onTouchCancelled(t, e);
            },
        });
}

void LumoBaseView::pressClickNode() {
    if (getClickNode() && showsPress(getClickNode())) {
        held_ = getClickNode();
        showPress(held_.get());
    }
}

void LumoBaseView::releasePress() {
    unshowPress();
    held_.reset();
}

void LumoBaseView::showPress(engine::Node* node) {
    unshowPress();
    pressed_ = node;
    look_ = PressLook{};
    look_.scale = {node->getScaleX(), node->getScaleY()};
    look_.position = node->getPosition();
    look_.color = node->getColor();
    // A running action owns the scale (a pulse): such a button is only darkened.
    look_.squashed = node->getNumberOfRunningActions() == 0;
    if (look_.squashed) {
        // Squashed about the centre of its box, wherever its anchor is.
        const engine::Size size = node->getContentSize();
        const engine::Vec2 anchor = node->getAnchorPoint();
        const float shrink = 1.0f - kPressScale;
        look_.squashedScale = look_.scale * kPressScale;
        look_.squashedPosition =
            look_.position + engine::Vec2((0.5f - anchor.x) * size.width * look_.scale.x,
                                          (0.5f - anchor.y) * size.height * look_.scale.y) *
                                 shrink;
        node->setScale(look_.squashedScale.x, look_.squashedScale.y);
        node->setPosition(look_.squashedPosition);
    }
    const engine::Color3B c = look_.color;
    node->setColor({static_cast<uint8_t>(c.r * kPressTint.r / 255),
                    static_cast<uint8_t>(c.g * kPressTint.g / 255),
                    static_cast<uint8_t>(c.b * kPressTint.b / 255)});
    look_.pressedColor = node->getColor();
}

void LumoBaseView::unshowPress() {
    engine::RefPtr<engine::Node> node = std::move(pressed_);
    pressed_.reset();
    if (!node)
        return;
    // Put back only what still shows the press: whatever another hand set meanwhile stays.
    if (look_.squashed) {
        if (node->getScaleX() == look_.squashedScale.x &&
            node->getScaleY() == look_.squashedScale.y)
            node->setScale(look_.scale.x, look_.scale.y);
        if (node->getPosition() == look_.squashedPosition)
            node->setPosition(look_.position);
    }
    if (node->getColor() == look_.pressedColor)
        node->setColor(look_.color);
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
