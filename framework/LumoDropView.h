#pragma once
// The dragged copy of a tool or list icon: a sprite on the effect layer ("drop_view",
// z 100, scaled to the window) that follows the finger, optionally with a light trail, and
// flies back onto its source node when released.
//
// Ownership: the copy and the trail are children of the effect layer; the view also holds
// a reference on each (and on the source node) for as long as it points at them, so a
// screen change that empties the effect layer never leaves it pointing at a freed node.
// A view that leaves the stage cancels its drag (onCancelDrop).

#include <string>

#include "app/LumoBaseView.h"
#include "engine/core/RefPtr.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Sprite.h"

namespace lumo {

// What happens to the source node when the copy has flown back.
enum class DROP_NODE_VISIBLE : int {
    Show = 0,  // the source node and its shadow are shown again
    Hide = 1,  // the source node stays hidden
    Keep = 2,  // (any other value) its visibility is left as it is
};

class LumoDropView : public LumoBaseView {
public:
    static constexpr float kReturnTime = 0.3f;  // seconds the copy flies back
    static constexpr const char* kShadowName = "yingzi";

    // Called by onDropEnd; flies the copy back and shows the source (Show).
    virtual void onDropEndCallBack(engine::Touch* touch);
    // The node being dragged (a tool in a tray, an icon in a list); set before onDropBegin.
    virtual engine::Node* getDropNode() const { return dropNode_.get(); }
    virtual void setDropNode(engine::Node* node) { dropNode_ = node; }
    // The dragged copy on the effect layer; null when no drag is under way.
    virtual engine::Sprite* getDropingView() const { return dropingView_.get(); }
    virtual void setDropingView(engine::Sprite* sprite);

    // Starts a drag of the drop node under the finger: the source stays shown only if
    // `keepVisible` (else it and its shadow are hidden); the copy shows `picture`, or the
    // source's own picture when it is empty; `trail` draws a light trail behind it.
    void onDropBegin(engine::Touch* touch, const std::string& picture, bool keepVisible,
                     bool trail);
    // The copy (and trail) follow the finger.
    void onDropMove(engine::Touch* touch);
    // The finger is lifted: onDropEndCallBack, then the trail goes.
    void onDropEnd(engine::Touch* touch);
    // Flies the copy back onto the source node in 0.3 s, removes it, then applies `v` to
    // the source and forgets it.
    void onRemoveDropView(DROP_NODE_VISIBLE v);
    void onRemoveDropView(int v) { onRemoveDropView(static_cast<DROP_NODE_VISIBLE>(v)); }
    // Ends a drag at once, without the flight: the copy and the trail are removed, the
    // source node is shown again and forgotten.
    void onCancelDrop();

    [[nodiscard]] engine::MotionStreak* getTrail() const { return trail_.get(); }

    // Shows or hides every sibling of `node` named "yingzi" that carries the node's tag.
    static void setShadowsVisible(engine::Node* node, bool visible);
    // The first such sibling, or null.
    static engine::Node* getYingZi(engine::Node* node);

    void onExit() override;

protected:
    LumoDropView() = default;

private:
    void removeTrail();
    // Lands a copy still flying back from an earlier release at once: removed, its source
    // shown. The drop node is left alone (a new drag may have set it already).
    void finishReturn();

    engine::RefPtr<engine::Node> dropNode_;
    engine::RefPtr<engine::Sprite> dropingView_;
    engine::RefPtr<engine::MotionStreak> trail_;
    // While a released copy flies back: the source it flies to.
    engine::RefPtr<engine::Node> returning_;
};

}  // namespace lumo
