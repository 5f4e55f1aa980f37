#pragma once
// The side panel of an item list: LumoListIconView icons in a table view that scrolls, a
// panel that slides in and out, taps told from scrolls and from drags out of the panel.
// A tap on a locked icon goes to the lock manager; a drag of an icon out of the panel is
// handed to the subclass (onDropListBegan / Moved / Ended), which moves the drag proxy of
// LumoDropView and decides what the drop does.
//
// The panel's layout is the view's UINode (loaded by the subclass's onRun); it must hold
// "quyu" (its content size is the table's view size, in the layout's units) and "bg" (the
// panel's background, whose size sets how far the panel slides when it hides).
//
// Touches: one listener at the fixed priority -1, so the list is asked before every view
// that listens in scene-graph order and takes the touch from them when its table claims it,
// except while a panel is open on the UI layer above the screen (a dialog, the game
// selection, a mini-game): those touches are the panel's.

#include <vector>

#include "framework/LumoDropView.h"
#include "engine/core/RefPtr.h"
#include "engine/input/TouchTaker.h"
#include "engine/ui/TableView.h"
#include "framework/LumoListIconView.h"

namespace lumo {

// Which way the list runs. Vertical: icons top to bottom, an icon is dragged out sideways.
// Horizontal: icons left to right, dragged out upwards. Any other value: a horizontal
// table no icon can be dragged out of.
enum class LIST_DIRECTION : int {
    Vertical = 1,
    Horizontal = 2,
};

class LumoListView : public LumoDropView,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate {
public:
    // A drag out of the list starts when the finger is further than this from where the
    // touch began (window pixels, not scaled): sideways for a vertical list, upwards for a
    // horizontal one.
    static constexpr float kDragDistance = 60.f;
    // The shortest cell along the list, in the layout's units.
    static constexpr float kMinCellLength = 100.f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHideDelay = 0.1f;
    static constexpr int kTouchPriority = -1;
    static constexpr const char* kAreaNode = "quyu";
    static constexpr const char* kBgNode = "bg";

    using Icons = std::vector<engine::RefPtr<LumoListIconView>>;

    // Replaces the content: a new table over "quyu" showing `icons` (the list holds them
    // until the next set replaces them or it goes). Cells are built at once.
    void addIconView(Icons icons, LIST_DIRECTION direction);
    void addIconView(Icons icons, int direction) {
        addIconView(std::move(icons), static_cast<LIST_DIRECTION>(direction));
    }
    // The cell size of the icon at `index`: the whole area across, at least 100 along.
    [[nodiscard]] engine::Size getIconSize(long index) const;
    // Reload and run from the last icons back to the first in 0.5 s (each new set).
    void onRunEndSlideStart();
    // Reload and run from the minimum offset to the maximum in 0.5 s.
    void onRunStartSlideEnd();
    [[nodiscard]] engine::Vec2 getListMinContentOffset() const;
    // Slides the panel in (show) or out to the side and hides it; the last call wins.
    // Nothing before the first addIconView.
    void onListVisible(bool show);

    virtual void onDropListBegan(engine::Touch* touch) {}
    virtual void onDropListMoved(engine::Touch* touch) {}
    // The finger lifted, or the touch was cancelled, during a drag out of the list.
    virtual void onDropListEnded(engine::Touch* touch) {}

    void scrollViewDidScroll(engine::ScrollView* view) override {}
    void scrollViewDidZoom(engine::ScrollView* view) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    virtual bool getIsDroped() const { return isDroped_; }
    virtual void setIsDroped(bool v) { isDroped_ = v; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] engine::TableView* getTable() const { return table_; }
    [[nodiscard]] const Icons& getIcons() const { return icons_; }
    // The icon the current (or last) touch began on; null when it began on no cell.
    [[nodiscard]] LumoListIconView* getSelectedIcon() const { return selected_; }
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] LIST_DIRECTION getDirection() const { return direction_; }
    // Where the panel rests when shown (UINode's position when the view entered the stage).
    [[nodiscard]] engine::Vec2 getListPosition() const { return listPosition_; }

    [[nodiscard]] const char* typeName() const override { return "LumoListView"; }

protected:
    LumoListView() = default;
    ~LumoListView() override;

private:
    [[nodiscard]] bool vertical() const { return direction_ == LIST_DIRECTION::Vertical; }
    [[nodiscard]] bool leftFarEnough(const engine::Vec2& at) const;
    [[nodiscard]] LumoListIconView* iconAt(long idx) const;
    void slideAcross(bool firstToLast);
    // The end of a drag out of the list, or the table's end of its own gesture.
    void endTouch(engine::Touch* touch, engine::Event* event, bool cancelled);

    engine::TableView* table_ = nullptr;  // a child of "quyu"
    Icons icons_;
    engine::Vec2 listPosition_;
    engine::Vec2 touchStart_;  // window pixels
    bool dragging_ = false;
    LIST_DIRECTION direction_ = LIST_DIRECTION::Vertical;
    engine::TouchTaker touches_;
    LumoListIconView* selected_ = nullptr;  // one of icons_, or null
    bool isDroped_ = false;
};

}  // namespace lumo
