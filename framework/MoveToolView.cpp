#include "framework/MoveToolView.h"

#include <string>

#include "app/LumoScreenManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/FrameworkAssets.h"

namespace lumo {

namespace {
constexpr float kSwipeFraction = 1.f / 7.f;  // of the window width, to turn a page
constexpr float kDotSpacing = 1.5f;          // dot widths per slot
constexpr float kDotLift = 0.75f;            // dot heights above the tray's bottom

float windowWidth() {
    return engine::Director::getInstance()->getFrameSize().width;
}
}  // namespace

bool MoveToolView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (ToolView::onTouchBegan(touch, event))
        return true;
    engine::Node* strip = getLayoutChild(kShieldName);
    if (!getIsClickNode(strip, touch->getLocation()))
        return false;
    setClickNode(strip);
    return true;
}

void MoveToolView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::Node* before = getClickNode();
    ToolView::onTouchMoved(touch, event);
    if (!getClickNode()) {
        if (before)
            onInitPage(true);  // a tool was lifted just now
        return;
    }
    engine::Node* root = getToolRoot();
    engine::Node* page = getToolNode("tool" + std::to_string(getCurrentPage()));
    engine::Node* ui = getUINode();
    if (!root || !page || !ui || ui->getScaleX() == 0.f)
        return;
    root->stopActionByTag(kPageMoveTag);  // the finger holds the pages now
    const float d = (touch->getLocation().x - getTouchStart().x) / ui->getScaleX();
    root->setPositionX(d - page->getPositionX());
}

void MoveToolView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (!getClickNode())
        return;  // a drag ended: the pages snapped back when the tool was lifted
    const float swipe = touch->getLocation().x - getTouchStart().x;
    const float turn = windowWidth() * kSwipeFraction;
    if (getCurrentPage() > 1 && swipe > turn)
        setCurrentPage(getCurrentPage() - 1);
    else if (getCurrentPage() < getMaxPage() && swipe < -turn)
        setCurrentPage(getCurrentPage() + 1);
    onInitPage(true);
}

void MoveToolView::movePagesTo(float x, float seconds) {
    engine::Node* root = getToolRoot();
    if (!root)
        return;
    root->stopActionByTag(kPageMoveTag);
    engine::Action* move = engine::MoveTo::create(seconds, engine::Vec2(x, 0));
    move->setTag(kPageMoveTag);
    root->runAction(move);
}

void MoveToolView::onInitPage(bool animated) {
    const float target = float(1 - getCurrentPage()) * kPageWidth;
    if (animated) {
        movePagesTo(target, kPageMoveTime);
    } else if (engine::Node* root = getToolRoot()) {
        root->setPositionX(float(1 - getMaxPage()) * kPageWidth);
        movePagesTo(target, float(getMaxPage()) * kPageMoveTime);
        clipPagesToFrame();
    }
    drawDots();
    if (getCurrentPage() != getLastPage()) {
        setLastPage(getCurrentPage());
        onDecodePage();
    }
}

// Pages sliding past show only across the tray's frame, not beyond its rounded ends. Tools
// lifted up out of the tray are not cut: the clip spans far above and below.
void MoveToolView::clipPagesToFrame() {
    engine::Node* root = getToolRoot();
    engine::Node* ui = root ? root->getParent() : nullptr;
    engine::Node* frame = getLayoutChild(kShieldName);
    if (!ui || !frame || frame->getParent() != ui)
        return;
    const engine::Rect box = frame->getBoundingBox();
    constexpr float kReach = 100000.f;
    ui->setDrawClip(engine::Rect(box.minX(), -kReach, box.size.width, 2 * kReach));
}

void MoveToolView::drawDots() {
    if (!pageDots_) {
        pageDots_ = engine::Node::create();
        addChild(pageDots_);
    } else {
        pageDots_->removeAllChildren();
    }
    const float w = windowWidth();
    const float small = LumoScreenManager::getScreenSmallScale();
    for (int i = 1; i <= getMaxPage(); ++i) {
        const std::string_view file =
            i == getCurrentPage() ? assets::kPageDotCurrent : assets::kPageDotOther;
        engine::Sprite* dot = engine::Sprite::create(std::string(file));
        dot->setScale(small);
        const float slot = kDotSpacing * dot->getContentSize().width * dot->getScaleX();
        // Each dot sits at the centre of its slot, so the row is centred on the window.
        dot->setPosition((w - float(getMaxPage()) * slot) / 2 + float(i - 1) * slot + slot / 2,
                         kDotLift * dot->getContentSize().height * dot->getScaleY());
        pageDots_->addChild(dot);
    }
}

}  // namespace lumo
