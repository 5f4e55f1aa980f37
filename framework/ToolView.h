#pragma once
// A tool tray: finds which tool a touch lands on, tells a tap from a drag, lifts a tool
// when the finger moves away from the tray, wiggles the tool left behind, puts it back
// afterwards, gives tapped tools small animations and opens and closes tool boxes.
//
// Layout of a tray (its UI node is the loaded layout):
//   - a child "tool" holds the groups (the pages of a paged tray); each group holds the
//     tool nodes;
//   - "yingzi" is the shadow of the tool in its group with the same tag: shown, hidden and
//     moved with it, never picked; "noclick" is never picked; "bg" is picked (it shields
//     what lies below) but does nothing;
//   - a box is a pair base + "_guan" (closed) and base + "_kai" (open).
//
// What the tools do comes from the tray's declared rows (ToolDef.h) or from overrides of
// the four hooks onToolDropBegan / onToolDropMoved / onToolDropEnded / onToolClick.
// Positions are the group's coordinates; touches are window pixels.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "framework/LumoDropView.h"
#include "framework/ToolDef.h"

namespace lumo {

// When a touched tool is lifted.
enum class TOOL_DROP_TYPE : int {
    FirstMove = 1,  // on the first move of the finger
    Distance = 2,   // once the finger is 60 x the small scale away from the tray (up for a
                    // horizontal tray, left for a vertical one)
    Never = 3,      // (any other value) tools can only be tapped
};

// The resting place of one node of a tool group, recorded when the tray enters.
struct TOOLPOSITION {
    std::string name;  // group name followed by the node's name
    int tag = 0;
    engine::Vec2 position;  // in the group's coordinates
    float rotation = 0;     // degrees
    // The node itself, so nodes sharing a name and tag each go back to their own place.
    engine::RefPtr<engine::Node> node;
};

class ToolView : public LumoDropView {
public:
    static constexpr float kLiftDistance = 60.f;  // x the small scale, window pixels
    static constexpr float kTapSlop = 50.f;       // window pixels, each axis
    static constexpr const char* kToolRootName = "tool";
    static constexpr const char* kNoClickName = "noclick";
    static constexpr const char* kShieldName = "bg";

    // Hooks; the base versions run the declared rows (addTool / addTap).
    // The lift condition is met: take the drag (true) or refuse it (false).
    virtual bool onToolDropBegan(engine::Touch* touch);
    virtual void onToolDropMoved(engine::Touch* touch);
    // The finger is lifted after a drag; the tray is already back at rest.
    virtual void onToolDropEnded(engine::Touch* touch);
    // A tap on an unlocked tool that is not "bg".
    virtual void onToolClick(engine::Touch* touch);
    // A hook for closing a box; the framework does not call it.
    virtual void onCloseHeZi(const std::string& box) {}
    // The tray left the stage in the middle of a drag: the base stops the lifted row's
    // loop sound and ends its paint stroke at once. The copy is removed afterwards.
    virtual void onToolDropCancelled();
    // Ends the lifted row's paint stroke and stops its loop sound now, for a tray whose
    // release must come after them; the drop then skips both.
    void endDraggedStroke();

    virtual bool getIsVertical() const { return isVertical_; }
    virtual void setIsVertical(bool v) { isVertical_ = v; }
    virtual TOOL_DROP_TYPE getDropType() const { return dropType_; }
    virtual void setDropType(TOOL_DROP_TYPE t) { dropType_ = t; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The tools show they are held; the strip under them (the pages) does not.
    [[nodiscard]] bool showsPress(const engine::Node* node) const override {
        return node->getName() != kShieldName;
    }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Declares a tool (lift, drag, drop) and a tap reaction; rows are matched in order.
    void addTool(ToolDef def);
    void addTap(ToolTapDef def);

    // The tool just lifted wiggles in place (the drop node).
    void onToolDropMove();
    // The lifted tool goes back to its recorded place and its shadow shows again.
    void onToolDropMoveEnd();
    // Every tool back to rest: actions stopped, shown, recorded places; boxes closed.
    void onInitTool();
    // The click node jumps once in place / is raised as selected.
    void onToolClickJump();
    void onToolClickMove();
    // Every tool to rest, then the first node named `name` jumps for ever (a hint).
    void onForeverJumpTool(const std::string& name);
    // Opens the box `node` belongs to and closes every other; null closes all.
    void onDecodeHeZiState(engine::Node* node);

    // Loads the tray's layout and makes it the UI node (a child of the tray); the file
    // names the layout when a node the tray needs is missing from it.
    engine::Node* loadToolLayout(const std::string& file, ALIGNTYPE align, SCALETYPE scale);
    // For a tray that builds its layout otherwise: the name its missing nodes are reported
    // under (the tray's type name by default).
    void setLayoutFile(std::string file) { layoutFile_ = std::move(file); }

    // The "tool" node of the layout, holding the groups.
    [[nodiscard]] engine::Node* getToolRoot() const;
    // The node at a path of child names below "tool" ("tool4/ximiannai"). These nodes are
    // required: a missing one is reported with the layout file (strict in tests), and null
    // comes back.
    [[nodiscard]] engine::Node* getToolNode(const std::string& path) const;
    // A required direct child of the layout root ("bg" of a paged tray).
    [[nodiscard]] engine::Node* getLayoutChild(const std::string& name) const;
    [[nodiscard]] const std::vector<TOOLPOSITION>& getToolPositions() const { return positions_; }
    [[nodiscard]] const std::string& getOpenBox() const { return openBox_; }
    [[nodiscard]] engine::Vec2 getTouchStart() const { return touchStart_; }
    // Whether a tool is lifted at the moment.
    [[nodiscard]] bool getIsDragging() const { return dragging_; }
    // The row of the tool lifted now; null when none or when a hook override took it.
    [[nodiscard]] const ToolDef* getDraggedTool() const;

    // The use list: entry i is true once a row with `use` i has been lifted.
    [[nodiscard]] bool getIsToolUsed(int index) const;
    [[nodiscard]] bool getIsEveryToolUsed() const;
    [[nodiscard]] const std::vector<bool>& getToolUseList() const { return toolUse_; }

protected:
    ToolView() = default;

    // Strips a box suffix: `name` without its last `n` characters, or empty when shorter.
    static std::string stripSuffix(const std::string& name, size_t n);

private:
    bool liftConditionMet(engine::Touch* touch) const;
    // Lifts the tool of `row` from the touched node; false when refused.
    bool liftDeclared(const ToolDef& row, engine::Node* touched, engine::Touch* touch);
    void startPaint(const ToolPaint& paint, engine::Node* dropNode, engine::Touch* touch);
    [[nodiscard]] engine::Vec2 paintPoint(const ToolPaint& paint, engine::Touch* touch) const;
    // The first recorded place of `node` (front) or the last (!front); null when none.
    const TOOLPOSITION* recordOf(const engine::Node* node, bool front) const;
    void restore(engine::Node* node, const TOOLPOSITION& at) const;

    void reportMissing(const std::string& path) const;

    std::string layoutFile_;
    engine::Vec2 touchStart_;
    std::vector<TOOLPOSITION> positions_;
    std::string openBox_;
    bool isVertical_ = false;
    TOOL_DROP_TYPE dropType_ = TOOL_DROP_TYPE::Distance;

    std::vector<ToolDef> tools_;
    std::vector<ToolTapDef> taps_;
    std::vector<bool> toolUse_;
    bool dragging_ = false;
    std::optional<size_t> draggedRow_;  // index into tools_ of the row lifted now
    bool strokeEnded_ = false;          // its stroke and loop were ended before the drop
    // The layer the lifted row paints on; null when it paints nothing.
    engine::RefPtr<engine::Sprite> paintCanvas_;
};

}  // namespace lumo
