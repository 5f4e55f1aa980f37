#pragma once
// A view rectangle over a larger container that the finger scrolls.
//
// Spaces: the view rectangle is (0, 0, viewSize) in the scroll view's own space; the
// container is a child whose position is the content offset. The offset runs between
// getMinContainerOffset() (the far end of the content shown) and getMaxContainerOffset()
// (0, 0: the container's origin at the view's origin). Children of the container are drawn
// only inside the view rectangle.

#include <memory>

#include "engine/input/TouchTaker.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Node {
public:
    // A finger that moves further than this (window pixels) from where it went down is
    // scrolling, not tapping.
    static constexpr float kTapSlop = 8.f;

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    [[nodiscard]] const Size& getViewSize() const { return viewSize_; }
    virtual void setDirection(ScrollDirection d) { direction_ = d; }
    [[nodiscard]] ScrollDirection getDirection() const { return direction_; }
    [[nodiscard]] Node* getContainer() const { return container_; }
    // Not owned.
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    [[nodiscard]] ScrollViewDelegate* getDelegate() const { return delegate_; }

    // The size of what scrolls. The scroll view's own content size is its view size.
    void setContainerSize(const Size& size);
    [[nodiscard]] Size getContainerSize() const;

    // Sets the offset, clamped to min..max. Animated: an ease-out over 0.15 s.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves there over `seconds` (game time), clamped, reporting each step.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    [[nodiscard]] Vec2 getContentOffset() const;
    [[nodiscard]] Vec2 getMinContainerOffset() const;
    [[nodiscard]] Vec2 getMaxContainerOffset() const;
    // Stops an animated offset or the glide after a release.
    void stopScrolling();
    [[nodiscard]] bool isScrolling() const { return animating_ || gliding_; }

    // Whether the scroll view registers its own touch listener when it enters the stage
    // (on by default). Views that route touches to it themselves turn it off or simply claim
    // the touches first.
    void setTouchEnabled(bool on);
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    // Scene graph (TouchTaker::kSceneGraph, the default) or a fixed priority, for lists
    // that must come before what is drawn above them (icon lists take -1). Applies at once
    // to a listening view.
    void setTouchPriority(int priority);
    [[nodiscard]] int getTouchPriority() const { return touchPriority_; }

    // Touch handling; public so that an owner can route touches here.
    // Began claims a touch inside the visible view rectangle while this view and all its
    // ancestors are visible.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Whether the current (or last) touch moved further than kTapSlop.
    [[nodiscard]] bool isTouchMoved() const { return touchMoved_; }
    [[nodiscard]] bool isTracking() const { return tracking_; }

    // The view rectangle in window pixels.
    [[nodiscard]] Rect getViewRectInWorld() const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const DrawState& parentState) override;
    [[nodiscard]] const char* typeName() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool initWithViewSize(const Size& size, Node* container);

    // Called whenever the offset changed.
    virtual void onScrolled();
    [[nodiscard]] Vec2 clampOffset(Vec2 offset) const;
    void applyOffset(Vec2 offset);

private:
    void tickScroll(float dt);

    Size viewSize_;
    Node* container_ = nullptr;  // a child; owned through the tree
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool touchEnabled_ = true;
    int touchPriority_ = TouchTaker::kSceneGraph;
    TouchTaker touches_;

    bool tracking_ = false;
    bool touchMoved_ = false;
    Vec2 touchStart_;  // window pixels
    Vec2 lastDelta_;   // container offset change of the last move, view space

    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    double animElapsed_ = 0, animDuration_ = 0;
    bool gliding_ = false;
    Vec2 glideVelocity_;  // view units per frame of 1/60 s
};

}  // namespace engine
