/*
 * Turns touches on a tray into taps and drags, driven by the rows given to addTool and addTap. A
 * touch first marks a click node; while that is set the tool is only pressed. A move that meets
 * the lift condition trades it for a drop node with a dragged copy, and dragging_ and draggedRow_
 * then carry the drag until the finger lifts or the tray exits. Rest positions recorded in onEnter
 * are what every reset goes back to, so the layout has to be loaded before the tray enters. Paint
 * strokes and loop sounds last as long as the drag and are closed on both ways out.
 */
#include "framework/ToolView.h"

#include <algorithm>
#include <cmath>

#include "app/LumoEffectManager.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/RequiredAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "framework/FrameworkAssets.h"
#include "framework/ToolLock.h"
#include "paint/LumoDrawManager.h"
#include "state/CollectionManager.h"

namespace lumo {

namespace {

// A tool narrower or lower than this (design units, as drawn) still takes a touch this far
// around its centre: a child's finger is wider than a lipstick.
constexpr float kMinToolTouch = 80.f;

// Tests a box around the node's centre, at least kMinToolTouch wide and high. At scale 1 a tool 30
// wide and 200 high answers 40 units either side of its centre and 100 above and below. Hidden or
// fully transparent nodes never answer, so the wider box can't pick something the player doesn't
// see.
bool withinReach(const engine::Node* node, const engine::Vec2& at) {
    if (!node->isVisibleOnStage() || node->getOpacity() == 0)
        return false;
    const engine::Size s = node->getContentSize();
    const engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
    const float reach = kMinToolTouch * LumoScreenManager::getScreenSmallScale();
    const float w = std::max(box.size.width, reach), h = std::max(box.size.height, reach);
    const engine::Vec2 c = box.center();
    return std::fabs(at.x - c.x) <= w / 2 && std::fabs(at.y - c.y) <= h / 2;
}

constexpr float kWiggleAngle = 20.f;   // degrees either way
constexpr float kWiggleHalf = 0.5f;    // seconds per swing
constexpr float kRaise = 30.f;         // units a lifted or selected tool rises
constexpr float kRaiseTime = 0.2f;
constexpr float kJumpHeight = 50.f;
constexpr float kJumpTime = 0.5f;
constexpr float kCopyTurnTime = 0.3f;

bool names(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The length check comes first because the subtraction is unsigned and would wrap for a name
// shorter than the tail.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void playClick() {
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kToolClickSound));
}

void cardAttempt() {
    CollectionManager::getInstance()->onOpenCollect();
}

// The target is fixed from the node's position at the call, so raising a node that is already up
// adds another 30 units. Put the node back to rest first where that is not wanted.
engine::Action* raise(engine::Node* node) {
    return engine::MoveTo::create(kRaiseTime, node->getPosition() + engine::Vec2(0, kRaise));
}
}  // namespace

// The file name is stored before loading so that reportMissing can name it later. On failure
// nothing is attached and null comes back; otherwise the layout becomes the UI node, where
// getLayoutChild searches.
engine::Node* ToolView::loadToolLayout(const std::string& file, ALIGNTYPE align,
                                      SCALETYPE scale) {
    layoutFile_ = file;
    engine::Node* layout = LumoReaderManager::getNodeFromStudio(file, align, scale);
    if (!layout)
        return nullptr;  // the loader has reported the file
    setUINode(layout);
    addChild(layout);
    return layout;
}

void ToolView::reportMissing(const std::string& path) const {
    engine::reportMissingAsset(layoutFile_.empty() ? std::string(typeName()) : layoutFile_, path,
                               "a node the tool tray needs");
}

// A tray without a layout and a layout without the child end the same way: the name is reported
// and null returned, so callers must check.
engine::Node* ToolView::getLayoutChild(const std::string& name) const {
    engine::Node* ui = getUINode();
    engine::Node* child = ui ? ui->getChildByName(name) : nullptr;
    if (!child)
        reportMissing(name);
    return child;
}

engine::Node* ToolView::getToolRoot() const {
    return getLayoutChild(kToolRootName);
}

// Walks the path one name at a time below the tool root. For "tool4/ximiannai" the first pass
// takes 5 characters, "tool4", and moves `from` to 6; the second finds no slash, takes the rest
// and stops. A name that isn't found ends the walk with null, and the whole path is reported.
engine::Node* ToolView::getToolNode(const std::string& path) const {
    engine::Node* node = getToolRoot();
    size_t from = 0;
    while (node) {
        const size_t slash = path.find('/', from);
        const size_t length = slash == std::string::npos ? std::string::npos : slash - from;
        node = node->getChildByName(path.substr(from, length));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    if (!node)
        reportMissing(std::string(kToolRootName) + "/" + path);
    return node;
}

// A name shorter than the suffix gives an empty string; the characters cut are not checked.
// "box_kai" with 4 gives "box".
std::string ToolView::stripSuffix(const std::string& name, size_t n) {
    return name.size() >= n ? name.substr(0, name.size() - n) : std::string();
}

// Records the rest position and rotation of each node directly inside a group; deeper nodes get no
// record. Nothing is cleared here, so entering again appends newer records behind the older ones,
// and recordOf has to be told which end to take.
void ToolView::onEnter() {
    LumoDropView::onEnter();
    engine::Node* root = getToolRoot();
    if (!root)
        return;
    for (engine::Node* group : root->getChildren())
        for (engine::Node* node : group->getChildren())
            positions_.push_back({group->getName() + node->getName(), node->getTag(),
                                  node->getPosition(), node->getRotation(), node});
}

// A drag still running is cancelled before the base class exits, because the base forgets the drop
// node that onToolDropMoveEnd puts back to rest. draggedRow_ is reset last, since
// onToolDropCancelled looks up the row through it.
void ToolView::onExit() {
    if (dragging_) {
        onToolDropMoveEnd();
        onToolDropCancelled();
        dragging_ = false;
        draggedRow_.reset();
    }
    setClickNode(nullptr);
    LumoDropView::onExit();  // removes the copy and the trail, forgets the drop node
}

bool ToolView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    touchStart_ = at;
    // A tap leaves its click node set, so each new touch starts by forgetting it.
    setClickNode(nullptr);
    engine::Node* root = getToolRoot();
    if (!root)
        return false;
    // The picture under the finger first; then a small tool's wider reach.
    for (const bool reach : {false, true}) {
        // Within a group the children are tried from last to first, so of two overlapping siblings
        // the later one wins. Locked tools and shields can be picked too; the move and end
        // handlers decide what they may do.
        for (engine::Node* group : root->getChildren()) {
            const auto& nodes = group->getChildren();
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                engine::Node* node = *it;
                if (node->getName() == kNoClickName || node->getName() == kShadowName)
                    continue;
                if (reach ? withinReach(node, at) : getIsClickNode(node, at)) {
                    setClickNode(node);
                    return true;
                }
            }
        }
    }
    return false;
}

// The distance is signed: a vertical tray lifts only when the finger goes left, a horizontal one
// only when it goes up. Movement the other way is negative and never reaches the limit, which
// leaves sideways swipes on a horizontal tray free. The limit shrinks and grows with the screen
// scale.
bool ToolView::liftConditionMet(engine::Touch* touch) const {
    switch (getDropType()) {
        case TOOL_DROP_TYPE::FirstMove:
            return true;
        case TOOL_DROP_TYPE::Distance: {
            const engine::Vec2 at = touch->getLocation();
            const float away = getIsVertical() ? touchStart_.x - at.x : at.y - touchStart_.y;
            return away >= kLiftDistance * LumoScreenManager::getScreenSmallScale();
        }
        default:
            return false;
    }
}

// While a click node is set the tool is only pressed, and each move tries the lift again; once it
// is null, moves go to the drag. A locked tool stays pressed, so lifting the finger can still
// count as a tap on it.
void ToolView::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* node = getClickNode();
    if (!node) {
        if (dragging_)
            onToolDropMoved(touch);
        return;
    }
    if (node->getName() == kShieldName || !liftConditionMet(touch) || getToolIsLocked(node))
        return;
    if (!onToolDropBegan(touch))
        return;  // still pressed: the next move may try again
    dragging_ = true;
    LumoEffectManager::getInstance()->playBigToSmall(getDropingView());
    playClick();
    // Cleared only after onToolDropBegan, which reads the click node to find the row. From here on
    // the null click node sends moves and the touch end to the drag.
    setClickNode(nullptr);
    onToolDropMove();
}

void ToolView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* node = getClickNode();
    if (!node) {
        if (!dragging_)
            return;
        // The tray's node goes back to rest before the drop is handled. The row is forgotten only
        // after onToolDropEnded, which needs it for onDrop and for closing the stroke.
        onToolDropMoveEnd();
        cardAttempt();
        onToolDropEnded(touch);
        dragging_ = false;
        draggedRow_.reset();
        return;
    }
    const engine::Vec2 moved = touch->getLocation() - touchStart_;
    // Fractions are cut off before comparing, so a move of 10.9 counts as 10. A press that moved
    // further but never lifted the tool does nothing.
    const bool tap = std::fabs(std::trunc(moved.x)) <= kTapSlop &&
                     std::fabs(std::trunc(moved.y)) <= kTapSlop;
    if (!tap || node->getName() == kShieldName)
        return;
    playClick();
    if (getToolIsLocked(node)) {
        onLockedToolClick(node);
        return;
    }
    cardAttempt();
    onToolClick(touch);
}

// The use list grows to hold the largest index, with new flags false: a first row with use 6 makes
// seven flags. Indexes should have no gaps, since no lift sets the flag of a gap and
// getIsEveryToolUsed would stay false. Rows may share an index; either one then sets it.
void ToolView::addTool(ToolDef def) {
    if (def.use >= 0 && size_t(def.use) >= toolUse_.size())
        toolUse_.resize(size_t(def.use) + 1, false);
    tools_.push_back(std::move(def));
}

void ToolView::addTap(ToolTapDef def) {
    taps_.push_back(std::move(def));
}

// The drag keeps an index, which stays right when addTool makes the vector reallocate. The pointer
// returned here does not, so don't keep it across an addTool.
const ToolDef* ToolView::getDraggedTool() const {
    return draggedRow_ ? &tools_[*draggedRow_] : nullptr;
}

bool ToolView::getIsToolUsed(int index) const {
    return index >= 0 && size_t(index) < toolUse_.size() && toolUse_[size_t(index)];
}

// The empty check is needed because all_of is true for an empty range, which would finish a tray
// that counts no tools.
bool ToolView::getIsEveryToolUsed() const {
    return !toolUse_.empty() && std::all_of(toolUse_.begin(), toolUse_.end(), [](bool b) { return b; });
}

bool ToolView::onToolDropBegan(engine::Touch* touch) {
    engine::Node* touched = getClickNode();
    if (!touched)
        return false;
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (!names(tools_[i].names, touched->getName()))
            continue;
        // A refusal by the first matching row ends the search; later rows with the same name are
        // not tried. draggedRow_ is set only after success, so onLifted runs before getDraggedTool
        // can return this row.
        if (!liftDeclared(tools_[i], touched, touch))
            return false;
        draggedRow_ = i;
        strokeEnded_ = false;
        return true;
    }
    return false;
}

// The checks that can refuse come first, so a false result leaves no copy, sound or use mark
// behind. dropPath wins when a row also has findDropNode.
bool ToolView::liftDeclared(const ToolDef& row, engine::Node* touched, engine::Touch* touch) {
    if (row.allow && !row.allow(touched))
        return false;
    engine::Node* drop = touched;
    if (!row.dropPath.empty()) {
        drop = getToolNode(row.dropPath);
    } else if (row.findDropNode) {
        drop = row.findDropNode(touched);
    }
    // The node that would be dragged is locked (a pot's brush): no drag.
    if (!drop || (drop != touched && getToolIsLocked(drop)))
        return false;
    // onInitTool stops actions and makes every tool visible, so it has to run before the lift
    // changes the dropped node.
    if (row.resetTools)
        onInitTool();
    setDropNode(drop);
    onDropBegin(touch, row.proxy, row.staysVisible, row.trail);
    engine::Sprite* copy = getDropingView();
    if (copy) {
        if (row.rotation)
            copy->setRotation(*row.rotation);
        // With only rotation 22 the copy starts at 22 degrees and turns to 0; with only turnTo it
        // turns from the angle it already has.
        if (row.rotation || row.turnTo)
            copy->runAction(engine::RotateTo::create(kCopyTurnTime, row.turnTo.value_or(0.f)));
        // The offsets are fractions of the unscaled content size, because the particles become
        // children of the copy and scale with it. On a 100 x 200 copy {0.26, 0.73} lands at (26,
        // 146).
        const engine::Size size = copy->getContentSize();
        for (const ToolParticles& p : row.particles) {
            engine::ParticleSystem* particles = engine::ParticleSystem::create(p.file);
            if (!particles)
                continue;
            particles->setRotation(p.rotation);
            particles->setPosition(p.at.x * size.width, p.at.y * size.height);
            copy->addChild(particles, p.z);
        }
    }
    if (!row.loopSound.empty())
        LumoSoundManager::getInstance()->onPlayLoopEffect(row.loopSound);
    if (row.paint)
        startPaint(*row.paint, drop, touch);
    // The tool counts as used from the lift on, so a drag cancelled later still counts. addTool
    // has already made the list long enough for this index.
    if (row.use >= 0)
        toolUse_[size_t(row.use)] = true;
    if (row.onLifted)
        row.onLifted(drop, copy);
    return true;
}

// A set paintCanvas_ means that a stroke is open. It is cleared again when there is no draw
// manager, so the move and end steps skip painting without a check of their own.
void ToolView::startPaint(const ToolPaint& paint, engine::Node* dropNode, engine::Touch* touch) {
    paintCanvas_ = paint.canvas ? paint.canvas() : nullptr;
    if (!paintCanvas_)
        return;
    LumoDrawManager* engine = LumoDrawManager::getInstance();
    if (!engine) {
        paintCanvas_.reset();
        return;
    }
    const std::string picture = paint.picture ? paint.picture(dropNode) : std::string();
    engine->onAddDrawImage(paintCanvas_.get(), paint.base, picture, paint.type, paint.radius,
                           paint.isAuto);
    engine->onDrawBegan(touch->getLocation());
}

engine::Vec2 ToolView::paintPoint(const ToolPaint& paint, engine::Touch* touch) const {
    const engine::Sprite* copy = getDropingView();
    return paint.tip && copy ? paint.tip(*copy, touch->getLocation()) : touch->getLocation();
}

// The copy follows the finger first, because a tip may be worked out from the copy and would
// otherwise lag one move behind.
void ToolView::onToolDropMoved(engine::Touch* touch) {
    onDropMove(touch);
    const ToolDef* row = getDraggedTool();
    if (!row)
        return;
    if (row->paint && paintCanvas_) {
        const engine::Vec2 p = paintPoint(*row->paint, touch);
        if (LumoDrawManager* engine = LumoDrawManager::getInstance())
            engine->onDrawMoved(p);
        if (!row->paint->sound.empty() && getIsClickNode(paintCanvas_.get(), p))
            onPlayEffect(row->paint->sound);
    }
    if (row->onMove)
        row->onMove(touch);
}

void ToolView::onToolDropEnded(engine::Touch* touch) {
    if (!getDropNode())
        return;
    if (const ToolDef* row = getDraggedTool()) {
        // onDrop runs while the stroke is still open and the loop sound still playing.
        // endDraggedStroke then closes both, unless that has already happened during this drag.
        if (row->onDrop)
            row->onDrop(touch);
        endDraggedStroke();
    }
    onDropEnd(touch);
}

// Closes the stroke and the loop sound at most once per drag; strokeEnded_ is cleared at the next
// lift.
void ToolView::endDraggedStroke() {
    const ToolDef* row = getDraggedTool();
    if (!row || strokeEnded_)
        return;
    strokeEnded_ = true;
    if (paintCanvas_) {
        if (LumoDrawManager* engine = LumoDrawManager::getInstance())
            engine->onDrawEnd();
        paintCanvas_.reset();
    }
    if (!row->loopSound.empty())
        LumoSoundManager::getInstance()->onStopLoopEffect(row->loopSound);
}

// The way out without a drop: the open stroke is cancelled instead of ended and onDrop is not
// called. A stroke that was already closed has no canvas left, so nothing is cancelled then.
void ToolView::onToolDropCancelled() {
    const ToolDef* row = getDraggedTool();
    if (!row)
        return;
    if (paintCanvas_) {
        if (LumoDrawManager* engine = LumoDrawManager::getInstance())
            engine->onDrawCancel();
        paintCanvas_.reset();
    }
    if (!row->loopSound.empty())
        LumoSoundManager::getInstance()->onStopLoopEffect(row->loopSound);
}

void ToolView::onToolClick(engine::Touch*) {
    engine::Node* touched = getClickNode();
    if (!touched)
        return;
    // Only the first matching row runs. A row without names matches every tool, so it belongs
    // last; rows after it are never reached.
    for (const ToolTapDef& tap : taps_) {
        if (!tap.names.empty() && !names(tap.names, touched->getName()))
            continue;
        // The reset comes before the feedback because onInitTool stops all actions and would end
        // the jump or the raise at once.
        if (tap.resetTools)
            onInitTool();
        if (tap.feedback == ToolTapFeedback::Jump)
            onToolClickJump();
        else if (tap.feedback == ToolTapFeedback::Raise)
            onToolClickMove();
        if (tap.action)
            tap.action(touched);
        return;
    }
}

// Returns the oldest record of the node when `front` is set, otherwise the newest, or null for a
// node that was not in a group at onEnter.
const TOOLPOSITION* ToolView::recordOf(const engine::Node* node, bool front) const {
    const TOOLPOSITION* found = nullptr;
    for (const TOOLPOSITION& p : positions_) {
        if (p.node.get() != node)
            continue;
        found = &p;
        if (front)
            break;
    }
    return found;
}

void ToolView::restore(engine::Node* node, const TOOLPOSITION& at) const {
    node->setRotation(at.rotation);
    node->setPosition(at.position);
}

void ToolView::onToolDropMove() {
    engine::Node* drop = getDropNode();
    if (!drop)
        return;
    // The swing and the rise can run side by side because one changes only the rotation and the
    // other only the position. The swing never ends by itself; onToolDropMoveEnd or onInitTool
    // stops it.
    drop->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(kWiggleHalf, -kWiggleAngle),
        engine::RotateTo::create(kWiggleHalf, kWiggleAngle),
    })));
    drop->runAction(raise(drop));
    // A declared tool that stays in the tray keeps its shadow there too.
    const ToolDef* row = getDraggedTool();
    if (!row || !row->staysVisible)
        setShadowsVisible(drop, false);
}

void ToolView::onToolDropMoveEnd() {
    engine::Node* drop = getDropNode();
    if (!drop) {
        onInitTool();
        return;
    }
    // The actions stop before the restore, or the endless swing would turn the node away from its
    // rest angle again.
    drop->stopAllActions();
    if (const TOOLPOSITION* at = recordOf(drop, true))
        restore(drop, *at);
    // A node that is still hidden keeps its shadow hidden as well.
    if (drop->isVisible())
        setShadowsVisible(drop, true);
}

void ToolView::onInitTool() {
    if (engine::Node* root = getToolRoot()) {
        for (engine::Node* group : root->getChildren()) {
            for (engine::Node* node : group->getChildren()) {
                node->stopAllActions();
                node->setVisible(true);
                if (const TOOLPOSITION* at = recordOf(node, false))
                    restore(node, *at);
            }
        }
    }
    // The loop above has made both pictures of each box visible, so this call has to follow it:
    // with null it hides the open ones and shows the closed ones.
    onDecodeHeZiState(nullptr);
}

void ToolView::onToolClickJump() {
    engine::Node* node = getClickNode();
    if (!node)
        return;
    // JumpBy with a zero offset lands where it started, so no restore is needed. Sibling shadows
    // with the tool's tag are hidden for the same 0.5 seconds and then shown.
    node->runAction(engine::JumpBy::create(kJumpTime, engine::Vec2(), kJumpHeight, 1));
    if (!node->getParent())
        return;
    for (engine::Node* sibling : node->getParent()->getChildren()) {
        if (sibling->getName() != kShadowName || sibling->getTag() != node->getTag())
            continue;
        sibling->setVisible(false);
        sibling->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kJumpTime), engine::Show::create()}));
    }
}

// The tool stays raised and its shadow hidden until something puts it back, such as onInitTool.
void ToolView::onToolClickMove() {
    engine::Node* node = getClickNode();
    if (!node)
        return;
    node->runAction(raise(node));
    setShadowsVisible(node, false);
}

// Everything is reset first, so an earlier endless jump stops before this one starts. Only the
// first group holding the name is used; an unknown name leaves the tray at rest.
void ToolView::onForeverJumpTool(const std::string& name) {
    onInitTool();
    engine::Node* root = getToolRoot();
    if (!root)
        return;
    for (engine::Node* group : root->getChildren()) {
        if (engine::Node* node = group->getChildByName(name)) {
            node->runAction(engine::RepeatForever::create(
                engine::JumpBy::create(kJumpTime, engine::Vec2(), kJumpHeight, 1)));
            setShadowsVisible(node, false);
            return;
        }
    }
}

// Shows one box open at most. Tapping "a_guan" gives the stem "a": "a_kai" appears, "a_guan"
// hides, and all other pairs show closed. Tapping "a_kai", passing null or passing a node with
// neither ending closes them all. The endings are matched without the underscore, but the stem is
// cut with it, so names must have the form stem, underscore, ending.
void ToolView::onDecodeHeZiState(engine::Node* node) {
    static constexpr std::string_view kOpen = "kai", kClosed = "guan";
    static constexpr size_t kOpenSuffix = 4, kClosedSuffix = 5;  // "_kai", "_guan"
    std::optional<std::string> clicked;
    std::string clickedName;
    if (node && node->getName().size() >= 5) {
        clickedName = node->getName();
        if (endsWith(clickedName, kOpen)) {
            clicked = stripSuffix(clickedName, kOpenSuffix);
        } else if (endsWith(clickedName, kClosed)) {
            clicked = stripSuffix(clickedName, kClosedSuffix);
            openBox_ = *clicked;
        }
    }
    engine::Node* root = getToolRoot();
    if (!root)
        return;
    for (engine::Node* group : root->getChildren()) {
        for (engine::Node* box : group->getChildren()) {
            const std::string& name = box->getName();
            if (name.size() <= 3)
                continue;
            if (endsWith(name, kOpen)) {
                const bool mine = clicked && stripSuffix(name, kOpenSuffix) == *clicked;
                box->setVisible(mine && !endsWith(clickedName, kOpen));
            } else if (endsWith(name, kClosed)) {
                const bool mine = clicked && stripSuffix(name, kClosedSuffix) == *clicked;
                box->setVisible(!mine || !endsWith(clickedName, kClosed));
            }
        }
    }
}

}  // namespace lumo
