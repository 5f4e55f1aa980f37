#pragma once
// A tool tray whose tool groups are pages side by side: the player swipes the tray
// sideways to turn a page, a row of dots shows the page, and lifting a tool snaps the
// pages back onto the current one.
//
// Layout (besides the tool tray's): the groups under "tool" are the pages "tool1" ...
// "tool" + MaxPage, page n lying (n - 1) x 768 design units right of page 1, so page n is
// shown when "tool" sits at x = (1 - n) x 768. A node "bg" directly under the layout root
// is the strip behind the tools that catches swipes.
//
// Besides the swipe, a tap on the row of dots turns to the page of the dot nearest the
// finger (the row takes taps in a band 80 design units tall). The first paged tray of a run
// shows that it pages: after its entrance the pages nudge left and back once, unless the
// player has turned a page already.

#include "framework/ToolView.h"

namespace lumo {

class MoveToolView : public ToolView {
public:
    static constexpr float kPageWidth = 768.f;  // design units
    static constexpr float kPageMoveTime = 0.2f;  // seconds per page
    static constexpr int kPageMoveTag = 0x7061;  // the action that moves the pages
    static constexpr float kDotBand = 80.f;      // design units: the dot row's tap band
    // The page hint: after the entrance, a pause, then the pages go this far left and back.
    static constexpr int kPageHintTag = 0x7068;  // the action of the hint
    static constexpr float kHintDelay = 1.2f;
    static constexpr float kHintNudge = 110.f;  // design units
    static constexpr float kHintSeconds = 0.3f;  // each way

    // Finishes the create() of a paged tray: horizontal, on page 1, lifting a tool the way
    // `dropType` says; then as engine::finishCreate. Called inside a tray's own create(),
    // which reaches its protected constructor:
    //     return finishPagedTray(new (std::nothrow) MaskToolView());
    template <class Tray>
    static Tray* finishPagedTray(Tray* tray, TOOL_DROP_TYPE dropType = TOOL_DROP_TYPE::Distance) {
        if (tray) {
            tray->setIsVertical(false);
            tray->setDropType(dropType);
            tray->setCurrentPage(1);
            tray->setLastPage(1);
        }
        return engine::finishCreate(tray);
    }

    // Called whenever the shown page has changed (and only then).
    virtual void onDecodePage() {}
    virtual int getMaxPage() const { return maxPage_; }
    virtual void setMaxPage(int n) { maxPage_ = n; }
    virtual int getCurrentPage() const { return currentPage_; }
    virtual void setCurrentPage(int n) { currentPage_ = n; }
    virtual int getLastPage() const { return lastPage_; }
    virtual void setLastPage(int n) { lastPage_ = n; }

    // Puts the tray on the current page in 0.2 s (animated), or, for the entrance, shows
    // the last page and scrolls every page past to the current one; redraws the dots.
    void onInitPage(bool animated);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The node holding the dots (a child of the tray); null before the first onInitPage.
    [[nodiscard]] engine::Node* getPageDots() const { return pageDots_; }
    // The page whose dot a touch at `at` (window pixels) takes, or 0 off the dot row.
    [[nodiscard]] int getDotPageAt(const engine::Vec2& at) const;
    // Whether the page hint is still to come in this run (no tray has shown it and the
    // player has not turned a page).
    [[nodiscard]] static bool isPageHintDue();
    static void setPageHintDue(bool due);

protected:
    MoveToolView() = default;

private:
    void movePagesTo(float x, float seconds);
    void clipPagesToFrame();
    void drawDots();

    engine::Node* pageDots_ = nullptr;  // child of the tray
    int dotPage_ = 0;  // the page of the dot the current touch began on; 0 for none
    int maxPage_ = 0;
    int currentPage_ = 1;
    int lastPage_ = 1;
};

}  // namespace lumo
