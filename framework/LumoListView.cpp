#include "framework/LumoListView.h"

#include <cmath>

#include "app/LumoReaderManager.h"
#include "app/LumoUiLayer.h"
#include "locks/LumoLockManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "state/CollectionManager.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
engine::Node* areaOf(engine::Node* ui) {
    return ui ? LumoReaderManager::findNode(ui, LumoListView::kAreaNode, "item list") : nullptr;
}
}  // namespace

LumoListView::~LumoListView() {
    // The table may outlive this view for a moment (an autorelease pending): it must not
    // call back into a view that is gone.
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setTableDelegate(nullptr);
    }
}

void LumoListView::addIconView(Icons icons, LIST_DIRECTION direction) {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setTableDelegate(nullptr);
        table_->removeFromParent();
        table_ = nullptr;
    }
    // A touch that began on an icon of the old set must not carry it into the new one.
    selected_ = nullptr;
    dragging_ = false;
    icons_ = std::move(icons);
    direction_ = direction;

    engine::Node* ui = getUINode();
    engine::Node* area = areaOf(ui);
    if (!area)
        return;
    table_ = engine::TableView::create(nullptr, area->getContentSize());
    if (!table_)
        return;
    // The list hands the table its touches itself, at its own priority.
    table_->setTouchEnabled(false);
    table_->setDirection(vertical() ? engine::ScrollDirection::Vertical
                                    : engine::ScrollDirection::Horizontal);
    table_->setVerticalFillOrder(engine::TableFillOrder::TopDown);
    table_->setPosition(0, 0);
    table_->setTableDelegate(this);
    table_->setDataSource(this);
    area->addChild(table_);
    const float uiScale = ui->getScale();
    if (uiScale != 0)
        area->setScale(1 / uiScale);
    table_->setScale(uiScale);
    table_->reloadData();
}

LumoListIconView* LumoListView::iconAt(long idx) const {
    if (idx < 0 || idx >= static_cast<long>(icons_.size()))
        return nullptr;
    return icons_[static_cast<size_t>(idx)].get();
}

engine::Size LumoListView::getIconSize(long index) const {
    const LumoListIconView* icon = iconAt(index);
    const engine::Size s = icon ? icon->getContentSize() : engine::Size();
    if (!table_)
        return s;
    const engine::Size area = table_->getViewSize();
    if (vertical())
        return {area.width, std::max(s.height, kMinCellLength)};
    return {std::max(s.width, kMinCellLength), area.height};
}

engine::Size LumoListView::tableCellSizeForIndex(engine::TableView*, long idx) {
    return getIconSize(idx);
}

engine::TableViewCell* LumoListView::tableCellAtIndex(engine::TableView* table, long idx) {
    if (engine::TableViewCell* built = table->cellAtIndex(idx))
        return built;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    const engine::Size size = getIconSize(idx);
    cell->setContentSize(size);
    if (LumoListIconView* icon = iconAt(idx)) {
        // An icon that showed in an older cell moves here with its actions.
        if (icon->getParent())
            icon->removeFromParentAndCleanup(false);
        icon->setPosition(size.width / 2, size.height / 2);
        cell->addChild(icon);
        // The badge shows the way of opening that fits the video readiness of now, and goes
        // when the item was opened meanwhile.
        LumoLockManager::getInstance()->syncIconLock(icon);
        LumoLockManager::getInstance()->refreshBadge(icon);
    }
    return cell;
}

long LumoListView::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<long>(icons_.size());
}

void LumoListView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    LumoListIconView* icon = cell ? iconAt(cell->getIdx()) : nullptr;
    if (!icon)
        return;
    if (icon->getIsLock()) {
        LumoLockManager::getInstance()->onClickIconLock(icon);
        return;
    }
    // The icon may be replaced (a new set) by what its click does; keep it for the tints.
    engine::RefPtr<LumoListIconView> keep(icon);
    const Icons set = icons_;
    CollectionManager::getInstance()->onOpenCollect();
    icon->onClick();
    for (const auto& other : set)
        other->onClickEffect(other.get() == icon);
}

void LumoListView::slideAcross(bool firstToLast) {
    if (!table_)
        return;
    table_->reloadData();
    const engine::Vec2 lo = table_->getMinContainerOffset();
    const engine::Vec2 hi = table_->getMaxContainerOffset();
    table_->setContentOffset(firstToLast ? lo : hi);
    table_->setContentOffsetInDuration(firstToLast ? hi : lo, kSlideSeconds);
}

void LumoListView::onRunEndSlideStart() {
    // Both ways the list starts at its last icons and runs back to the first: a vertical
    // table shows its first icons at the minimum offset, a horizontal one at the maximum.
    slideAcross(!vertical());
}

void LumoListView::onRunStartSlideEnd() {
    slideAcross(true);
}

engine::Vec2 LumoListView::getListMinContentOffset() const {
    return table_ ? table_->getMinContainerOffset() : engine::Vec2();
}

void LumoListView::onListVisible(bool show) {
    engine::Node* ui = getUINode();
    if (!table_ || !ui)
        return;
    ui->stopAllActions();
    if (show) {
        setVisible(true);
        ui->runAction(engine::MoveTo::create(kSlideSeconds, listPosition_));
        return;
    }
    engine::Vec2 hidden = listPosition_;
    if (engine::Node* bg = LumoReaderManager::findNode(ui, kBgNode, "item list")) {
        const engine::Size s = bg->getContentSize();
        if (vertical())
            hidden.x += s.width * ui->getScaleX();
        else
            hidden.y -= s.height * ui->getScaleY();
    }
    ui->runAction(engine::Sequence::create({
        engine::DelayTime::create(kHideDelay),
        engine::MoveTo::create(kSlideSeconds, hidden),
        engine::CallFunc::create([this] { setVisible(false); }),
    }));
}

void LumoListView::onEnter() {
    touches_.listen(this, kTouchPriority);
    if (engine::Node* ui = getUINode())
        listPosition_ = ui->getPosition();
    // Not the base view's enter: the list listens at its own priority and needs no tick.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): its own listener replaces the base view's
    engine::Node::onEnter();
}

void LumoListView::onExit() {
    touches_.stop();
    // A drag under way ends with the list; the base view had no listener or tick to stop.
    LumoDropView::onExit();
}

namespace {
// A panel, dialog or mini-game on the UI layer is drawn over the screen the list is on, and
// so is the gate of a step not paid yet: the list, asked first for its priority, must leave
// such touches to them. A pop-up that claims no touches (a found card) leaves the list be.
bool coveredByPanel() {
    if (const engine::Node* gate = LumoData::getInstance()->getRewardVideoStepView();
        gate && gate->isRunning())
        return true;
    const LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (!ui)
        return false;
    for (const engine::Node* child : ui->getChildren()) {
        if (!child->isVisible())
            continue;
        const auto* view = dynamic_cast<const LumoBaseView*>(child);
        if (!view || view->claimsTouches())
            return true;
    }
    return false;
}
}  // namespace

bool LumoListView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!table_ || coveredByPanel() || !table_->onTouchBegan(touch, event))
        return false;
    touchStart_ = touch->getLocation();
    dragging_ = false;
    // Cleared before the lookup: a touch that finds no cell drags nothing of an older one.
    selected_ = nullptr;
    if (engine::TableViewCell* cell = table_->getTouchedCell())
        selected_ = iconAt(cell->getIdx());
    return true;
}

bool LumoListView::leftFarEnough(const engine::Vec2& at) const {
    const engine::Vec2 d = at - touchStart_;
    switch (direction_) {
        case LIST_DIRECTION::Vertical:
            return std::fabs(d.x) > kDragDistance;
        case LIST_DIRECTION::Horizontal:
            return d.y > kDragDistance;  // window space: y up
    }
    return false;
}

void LumoListView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (dragging_) {
        onDropListMoved(touch);
        return;
    }
    if (getIsDroped() && selected_ && !selected_->getIsLock() && selected_->getIconNum() >= 0 &&
        leftFarEnough(touch->getLocation())) {
        // The table ends its gesture without a tap; the drag is the subclass's from here.
        table_->clearTouchedCell();
        table_->onTouchEnded(touch, event);
        dragging_ = true;
        onDropListBegan(touch);
        return;
    }
    if (table_)
        table_->onTouchMoved(touch, event);
}

void LumoListView::endTouch(engine::Touch* touch, engine::Event* event, bool cancelled) {
    if (dragging_) {
        dragging_ = false;
        onDropListEnded(touch);
        return;
    }
    if (!table_)
        return;
    if (cancelled)
        table_->onTouchCancelled(touch, event);
    else
        table_->onTouchEnded(touch, event);  // reports a tap through tableCellTouched
}

void LumoListView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    endTouch(touch, event, false);
}

void LumoListView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    endTouch(touch, event, true);
}

}  // namespace lumo
