/*
 * Shows a data source's cells in a scrolling list, holding only those that overlap the view.
 * reloadData asks for the count and sizes, builds the running offsets and sizes the container;
 * layoutCells then fetches cells as they come into view and lets go of those that leave. Scrolling
 * reaches layoutCells through onScrolled. Touches go through ScrollView first, and a touch that
 * never became a scroll is reported as a tap on the cell it began on.
 */
#include "engine/ui/TableView.h"

#include "engine/input/Touch.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* c = finishCreate(new (std::nothrow) TableViewCell());
    if (c)
        c->setAnchorPoint(Vec2(0, 0));
    return c;
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    auto* t = new (std::nothrow) TableView();
    if (!t)
        return nullptr;
    if (!t->initWithViewSize(viewSize, nullptr)) {
        t->release();
        return nullptr;
    }
    t->source_ = source;
    t->autorelease();
    if (source)
        t->reloadData();
    return t;
}

void TableView::setTableDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    // The same object receives the scroll events through the base class.
    setDelegate(d);
}

void TableView::setVerticalFillOrder(TableFillOrder order) {
    if (fillOrder_ == order)
        return;
    fillOrder_ = order;
    if (loaded_)
        reloadData();
}

void TableView::setDirection(ScrollDirection d) {
    if (d == getDirection())
        return;
    ScrollView::setDirection(d);
    if (loaded_)
        reloadData();
}

void TableView::reloadData() {
    loaded_ = true;
    // Resizing the container can move the offset and so call layoutCells; the flag holds that back
    // until the single layout at the end.
    reloading_ = true;
    // Without clean-up: what a cell shows (the data source's own nodes) may move on to
    // another cell with its actions still running.
    for (auto& c : cells_) {
        if (c)
            c->removeFromParentAndCleanup(false);
    }
    cells_.clear();
    offsets_.clear();
    lengths_.clear();
    if (touchedCell_ && tableDelegate_)
        tableDelegate_->tableCellUnhighlight(this, touchedCell_.get());
    touchedCell_.reset();

    const long n = source_ ? std::max(0L, source_->numberOfCellsInTableView(this)) : 0;
    float total = 0;
    for (long i = 0; i < n; ++i) {
        const Size s = source_->tableCellSizeForIndex(this, i);
        // Negative lengths count as 0, so offsets never decrease. Lengths 40, 60 and 50 give
        // offsets 0, 40 and 100 and a total of 150.
        const float len = std::max(0.f, vertical() ? s.height : s.width);
        offsets_.push_back(total);
        lengths_.push_back(len);
        total += len;
    }
    // The slots start empty; layoutCells fills those in view.
    cells_.resize(offsets_.size());
    const Size view = getViewSize();
    // At least the view's height, so a short top-down list starts at the top: a total of 150 in a
    // view of 200 puts a first cell of 40 at y 160.
    if (vertical())
        setContainerSize(Size(view.width, std::max(total, view.height)));
    else
        setContainerSize(Size(total, view.height));
    reloading_ = false;
    layoutCells();
}

Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || idx >= getNumberOfCells())
        return {};
    const auto i = static_cast<size_t>(idx);
    if (!vertical())
        return {offsets_[i], 0};
    if (fillOrder_ == TableFillOrder::BottomUp)
        return {0, offsets_[i]};
    // y grows upwards, so top-down cells are measured from the container's top: at height 150,
    // lengths 40, 60 and 50 land at 110, 50 and 0.
    return {0, getContainer()->getContentSize().height - offsets_[i] - lengths_[i]};
}

long TableView::indexFromOffset(Vec2 p) const {
    for (long i = 0; i < getNumberOfCells(); ++i) {
        const Vec2 o = offsetFromIndex(i);
        const float len = lengths_[static_cast<size_t>(i)];
        const float along = vertical() ? p.y - o.y : p.x - o.x;
        // The far edge is left out, so a point on a shared border belongs to one cell and a cell
        // of length 0 is never hit.
        if (along >= 0 && along < len)
            return i;
    }
    return -1;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    if (idx < 0 || idx >= static_cast<long>(cells_.size()))
        return nullptr;
    return cells_[static_cast<size_t>(idx)].get();
}

std::vector<TableViewCell*> TableView::getVisibleCells() const {
    std::vector<TableViewCell*> out;
    for (const auto& c : cells_) {
        if (c)
            out.push_back(c.get());
    }
    return out;
}

void TableView::placeCell(TableViewCell* cell, long idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    // A cell already in the container is only moved; one under another parent is detached first,
    // without clean-up, so its actions survive.
    if (cell->getParent() != getContainer()) {
        if (cell->getParent())
            cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
}

void TableView::layoutCells() {
    if (reloading_ || !source_)
        return;
    // The view rectangle in the container's space, along the axis.
    const Vec2 off = getContentOffset();
    // The offset is negative once scrolled: -30 with a view of 100 shows the stretch from 30 to
    // 130.
    const float lo = vertical() ? -off.y : -off.x;
    const float hi = lo + (vertical() ? getViewSize().height : getViewSize().width);
    for (long i = 0; i < getNumberOfCells(); ++i) {
        const auto k = static_cast<size_t>(i);
        const Vec2 o = offsetFromIndex(i);
        const float start = vertical() ? o.y : o.x;
        // Cells that merely touch an edge do not count as showing.
        const bool shows = lengths_[k] > 0 && start < hi && start + lengths_[k] > lo;
        if (shows && !cells_[k]) {
            TableViewCell* cell = source_->tableCellAtIndex(this, i);
            // The data source may have reloaded the table meanwhile.
            if (!cell || k >= cells_.size())
                continue;
            cells_[k] = cell;
            placeCell(cell, i);
        } else if (!shows && cells_[k]) {
            // Holds the cell while its slot is emptied and it leaves the container, since either
            // could drop the last reference.
            RefPtr<TableViewCell> gone = cells_[k];
            cells_[k].reset();
            if (touchedCell_ == gone)
                touchedCell_.reset();
            gone->removeFromParentAndCleanup(false);
            gone->setIdx(-1);
        }
    }
}

void TableView::onScrolled() {
    // Cells are updated before the delegate hears of the scroll, so it sees the current ones.
    layoutCells();
    ScrollView::onScrolled();
}

void TableView::clearTouchedCell() {
    if (!touchedCell_)
        return;
    // The member is emptied before the delegate is called, so a nested call finds nothing and
    // cannot unhighlight twice.
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    touchedCell_.reset();
    if (tableDelegate_)
        tableDelegate_->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    touchedCell_.reset();
    const Vec2 p = getContainer()->convertToNodeSpace(touch->getLocation());
    // Off any cell the index is -1 and cellAtIndex gives null; the touch is still claimed, so
    // empty space can be dragged.
    if (TableViewCell* cell = cellAtIndex(indexFromOffset(p))) {
        touchedCell_ = cell;
        if (tableDelegate_)
            tableDelegate_->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    // The base goes first because it updates the flag that isTouchMoved returns.
    ScrollView::onTouchMoved(touch, event);
    if (isTouchMoved())
        clearTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Both values are saved because the two calls below clear them. The delegate gets the
    // unhighlight before the tap.
    const bool wasTracking = isTracking();
    RefPtr<TableViewCell> tapped = touchedCell_;
    ScrollView::onTouchEnded(touch, event);
    clearTouchedCell();
    if (wasTracking && tapped && !isTouchMoved() && tableDelegate_)
        tableDelegate_->tableCellTouched(this, tapped.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    // Must come first: the base cancel calls the virtual onTouchEnded, which lands in this class
    // and would report a tap if a touched cell were still held.
    clearTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine
