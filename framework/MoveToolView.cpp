#include "framework/MoveToolView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/LumoScreenManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ProcessState.h"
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

// Whether the page hint is still to come: once a run, and never after the player has
// turned a page. Back to "due" when the game starts over in the same process.
struct PageHint {
    bool due = true;
    void reset() { due = true; }
};
PageHint& pageHint() {
    static PageHint* hint = engine::withReset("MoveToolView.pageHint", new PageHint(), &PageHint::reset);
    return *hint;
}
}  // namespace

bool MoveToolView::isPageHintDue() {
    return pageHint().due;
}

void MoveToolView::setPageHintDue(bool due) {
    pageHint().due = due;
}

int MoveToolView::getDotPageAt(const engine::Vec2& at) const {
    if (!pageDots_ || pageDots_->getChildrenCount() == 0 || !isVisibleOnStage())
        return 0;
    const engine::Vec2 p = pageDots_->convertToNodeSpace(at);
    const auto& dots = pageDots_->getChildren();
    const engine::Node* first = dots.front();
    const engine::Node* last = dots.back();
    const float small = LumoScreenManager::getScreenSmallScale();
    const float half = kDotBand / 2 * small;
    const float slot = dots.size() > 1 ? (last->getPositionX() - first->getPositionX()) /
                                             float(dots.size() - 1)
                                       : 0.f;
    const float reach = std::max(half, slot / 2);
    if (std::fabs(p.y - first->getPositionY()) > half || p.x < first->getPositionX() - reach ||
        p.x > last->getPositionX() + reach)
        return 0;
    if (slot <= 0.f)
        return 1;
    const int i = static_cast<int>(std::lround((p.x - first->getPositionX()) / slot));
    return std::clamp(i, 0, int(dots.size()) - 1) + 1;
}

bool MoveToolView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    dotPage_ = 0;
    if (ToolView::onTouchBegan(touch, event))
        return true;
    engine::Node* strip = getLayoutChild(kShieldName);
    if (!strip)
        return false;
    // A touch on the dot row is held like one on the strip (it may still swipe); a tap
    // there turns to the dot's page.
    dotPage_ = getDotPageAt(touch->getLocation());
    if (!dotPage_ && !getIsClickNode(strip, touch->getLocation()))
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
    root->stopActionByTag(kPageHintTag);
    const float d = (touch->getLocation().x - getTouchStart().x) / ui->getScaleX();
    root->setPositionX(d - page->getPositionX());
}

void MoveToolView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    ToolView::onTouchEnded(touch, event);
    if (!getClickNode())
        return;  // a drag ended: the pages snapped back when the tool was lifted
    const engine::Vec2 moved = touch->getLocation() - getTouchStart();
    const float swipe = moved.x;
    const float turn = windowWidth() * kSwipeFraction;
    const int before = getCurrentPage();
    const bool tap = std::fabs(moved.x) <= kTapSlop && std::fabs(moved.y) <= kTapSlop;
    if (dotPage_ && tap)
        setCurrentPage(dotPage_);
    else if (getCurrentPage() > 1 && swipe > turn)
        setCurrentPage(getCurrentPage() - 1);
    else if (getCurrentPage() < getMaxPage() && swipe < -turn)
        setCurrentPage(getCurrentPage() + 1);
    dotPage_ = 0;
    if (getCurrentPage() != before)
        pageHint().due = false;  // the player knows the tray pages
    onInitPage(true);
}

void MoveToolView::movePagesTo(float x, float seconds) {
    engine::Node* root = getToolRoot();
    if (!root)
        return;
    root->stopActionByTag(kPageMoveTag);
    root->stopActionByTag(kPageHintTag);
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
        if (getMaxPage() > 1 && pageHint().due) {
            // After the entrance: every move of the pages (a finger, a page change) stops it.
            const engine::Vec2 nudge(-kHintNudge, 0);
            engine::Action* show = engine::Sequence::create({
                engine::DelayTime::create(float(getMaxPage()) * kPageMoveTime + kHintDelay),
                engine::CallFunc::create([] { pageHint().due = false; }),
                engine::MoveBy::create(kHintSeconds, nudge),
                engine::EaseBackOut::create(engine::MoveBy::create(kHintSeconds, nudge * -1.f)),
            });
            show->setTag(kPageHintTag);
            root->runAction(show);
        }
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
        // Hung on the tray, not on the tool root, so the dots stay put while the pages slide.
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
        // With 3 pages, a slot of 30 and a window of 700, the dots centre on 320, 350 and 380.
        const float slot = kDotSpacing * dot->getContentSize().width * dot->getScaleX();
        // Each dot sits at the centre of its slot, so the row is centred on the window.
        dot->setPosition((w - float(getMaxPage()) * slot) / 2 + float(i - 1) * slot + slot / 2,
                         kDotLift * dot->getContentSize().height * dot->getScaleY());
        pageDots_->addChild(dot);
    }
}

}  // namespace lumo
