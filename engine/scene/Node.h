#pragma once
// The scene-graph node: a tree with names, tags and local z-order, a transform relative to
// its parent, and the hooks through which actions, schedules and touches reach it.
//
// Spaces: a node's position is in its parent's space; its own space has the origin at the
// bottom-left corner of its content box, y up. Window space is pixels, origin bottom left.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class Renderer;

// What a parent hands down while the tree is drawn.
struct DrawState {
    AffineTransform world;             // node space -> window pixels
    uint8_t opacity = 255;             // the node's displayed opacity
    Color3B color = Color3B::white();  // the node's displayed colour (tint)
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    static Node* create();
    virtual bool init() { return true; }

    // Tree. Adding null does nothing; adding a node that has a parent, or this node or one of
    // its ancestors, is a programming error and is ignored with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the removed node's actions and schedules (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent(bool cleanup) { removeFromParentAndCleanup(cleanup); }
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildren(bool cleanup) { removeAllChildrenWithCleanup(cleanup); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    [[nodiscard]] Node* getParent() const { return parent_; }
    // Children in draw order: local z-order, then order of insertion.
    [[nodiscard]] const std::vector<Node*>& getChildren() const;
    [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
    // First direct child with that name / tag, in draw order; null when none.
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    [[nodiscard]] Node* getChildByTag(int tag) const;

    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }

    // Geometry.
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    [[nodiscard]] const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return anchor_; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale (equal to the y scale for uniformly scaled nodes).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive as seen on screen.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return rotation_; }
    // When set, the anchor does not move the node: its origin sits at its position
    // (layers and scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Appearance.
    virtual void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    // Whether this node and every ancestor are visible, i.e. whether it can show at all.
    [[nodiscard]] bool isVisibleOnStage() const;
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    [[nodiscard]] const Color3B& getColor() const { return color_; }
    // When set, children's displayed opacity is multiplied by this node's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Transforms.
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    [[nodiscard]] AffineTransform getParentToNodeTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // Relative to the anchor point instead of the content origin.
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The content box in the parent's space.
    [[nodiscard]] Rect getBoundingBox() const;

    // Life cycle: onEnter when the node joins the running scene, onExit when it leaves. Both
    // reach a parent before its children: Node::onEnter sets the running flag and then
    // enters the children; Node::onExit lets the children leave and then clears the flag, so
    // an override still sees its children running before it calls Node::onExit.
    virtual void onEnter();
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return running_; }
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();

    // Actions. The node must be running (or become running) for them to advance.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // Schedules. interval 0 means every frame; repeat counts extra runs after the first
    // (kRepeatForever for ever); delay before the first run.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt) {}

    // Pauses or resumes this node's actions, schedules and input listeners.
    virtual void pause();
    virtual void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }

    // Drawing: visit walks the subtree in draw order (negative z children, the node,
    // the rest); draw paints the node itself. Invisible nodes skip their whole subtree.
    virtual void visit(Renderer& renderer, const DrawState& parentState);
    // What the node and its subtree draw is cut to this rectangle of the node's own space
    // (e.g. a tray's pages to its frame while they slide); an empty rect clips nothing.
    void setDrawClip(const Rect& rect) { drawClip_ = rect; }
    [[nodiscard]] const Rect& getDrawClip() const { return drawClip_; }
    virtual void draw(Renderer& renderer, const DrawState& state) {}
    // The state this node would be drawn with: its world transform and displayed colour
    // and opacity, as inherited from its ancestors.
    [[nodiscard]] DrawState computeDrawState() const;
    [[nodiscard]] DrawState childState(const DrawState& parentState) const;

    // Short type name for dumps and messages ("Node", "Sprite", ...).
    [[nodiscard]] virtual const char* typeName() const { return "Node"; }

protected:
    Node();
    ~Node() override;

    // Whether actions and schedules of this node may run now.
    void updatePauseState();

private:
    void insertChild(Node* child, int z);
    void sortChildren() const;

    Node* parent_ = nullptr;               // not owned
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenDirty_ = false;
    std::string name_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    Rect drawClip_;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
};

}  // namespace engine
