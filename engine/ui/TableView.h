#pragma once
// A scroll view of cells in one row or column, supplied by a data source. Only the cells
// that show in the view rectangle exist; they are asked for again when they scroll back in.
//
// Vertical tables fill top-down by default: cell 0 at the top of the container, which is
// at least as tall as the view, so a short list starts at the top of the view.

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    // The index the cell shows, or -1 when it is not in a table.
    [[nodiscard]] long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    [[nodiscard]] const char* typeName() const override { return "TableViewCell"; }

protected:
    TableViewCell() = default;

private:
    long idx_ = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx) = 0;
    // A cell for idx (autoreleased; the table retains it while it shows).
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap: a touch that began on the cell and ended without scrolling.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
};

enum class TableFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    // Neither source nor delegate is owned. The cells are loaded at once (reloadData), so the
    // data source is asked before create() returns.
    static TableView* create(TableViewDataSource* source, const Size& viewSize);

    void setDataSource(TableViewDataSource* s) { source_ = s; }
    [[nodiscard]] TableViewDataSource* getDataSource() const { return source_; }
    void setTableDelegate(TableViewDelegate* d);
    [[nodiscard]] TableViewDelegate* getTableDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(TableFillOrder order);
    // Lays the cells out again along the new direction.
    void setDirection(ScrollDirection d) override;
    [[nodiscard]] TableFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Drops every cell, asks the data source for the count and sizes again and builds the
    // cells that show. The offset is kept as far as the new content allows.
    void reloadData();
    // The cell showing idx, or null when it is not built (out of view or out of range).
    [[nodiscard]] TableViewCell* cellAtIndex(long idx) const;
    [[nodiscard]] long getNumberOfCells() const { return static_cast<long>(offsets_.size()); }
    // Cells that exist now, in index order.
    [[nodiscard]] std::vector<TableViewCell*> getVisibleCells() const;
    // Where cell idx sits in the container (its bottom-left corner).
    [[nodiscard]] Vec2 offsetFromIndex(long idx) const;
    // The index of the cell at a point of the container's space, or -1.
    [[nodiscard]] long indexFromOffset(Vec2 containerPoint) const;

    // The cell the current touch began on, until the finger scrolls or the gesture ends.
    [[nodiscard]] TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    // Forgets the touched cell, so that the end of this gesture reports no tap.
    void clearTouchedCell();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "TableView"; }

protected:
    TableView() = default;
    void onScrolled() override;

private:
    [[nodiscard]] bool vertical() const { return getDirection() != ScrollDirection::Horizontal; }
    void layoutCells();
    void placeCell(TableViewCell* cell, long idx);

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    TableFillOrder fillOrder_ = TableFillOrder::TopDown;
    std::vector<float> offsets_;  // start of each cell along the axis, from the first cell
    std::vector<float> lengths_;  // its length along the axis
    std::vector<RefPtr<TableViewCell>> cells_;  // by index; null when not built
    RefPtr<TableViewCell> touchedCell_;
    bool reloading_ = false;
    bool loaded_ = false;  // reloadData has run
};

}  // namespace engine
