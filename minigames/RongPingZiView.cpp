/*
 * Runs a game in which the player throws a bottle from one board up to the next, with Box2D moving
 * the bottle and the nodes following the bodies. RongPingZiData holds the score, the board list
 * and the flags that all parts share: pause stops the physics, start means a throw is in the air,
 * fall that the upper board has become solid, end that the game is over. A throw sets start,
 * update watches for the fall, BeginContact judges the landing, and onGameSuccess clears the flags
 * and scrolls to the next board. While onMoveQiao scrolls, the direction is reversed: actions move
 * the nodes and the bodies are set to them afterwards.
 */
#include "minigames/RongPingZiView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "minigames/RongPingZiViewAssets.h"
#include "state/Coins.h"

namespace lumo {

namespace {
constexpr const char* kUpdateKey = "update_world";
constexpr float kDegreesPerRadian = 57.2958f;

std::string str(std::string_view s) {
    return std::string(s);
}
engine::Size window() {
    return engine::Director::getInstance()->getFrameSize();
}
// Half the node's height on screen (its own scale).
float halfHeight(const engine::Node* n) {
    return n->getContentSize().height / 2 * n->getScaleY();
}
float halfWidth(const engine::Node* n) {
    return n->getContentSize().width / 2 * n->getScaleX();
}
void play(std::string_view sound) {
    LumoSoundManager::getInstance()->onPlayEffect(str(sound));
}
}  // namespace

// ---- the game's state ----------------------------------------------------------------------

RongPingZiData* RongPingZiData::getInstance() {
    // One object serves every game in the process, so a new game has to call reset() before it
    // uses it, as onRun does.
    static RongPingZiData* instance =  // never destroyed
        engine::withReset("RongPingZiData", new RongPingZiData(), &RongPingZiData::reset);
    return instance;
}

void RongPingZiData::reset() {
    uiStyle_ = 0;
    score_ = 0;
    isPause_ = isEnd_ = isFall_ = isStart_ = false;
    // Drops only the pointers; the boards themselves are children of the game.
    boards_.clear();
}

// ---- the world -------------------------------------------------------------------------------

RongPingZiWorldView::~RongPingZiWorldView() = default;

void RongPingZiWorldView::onEnter() {
    schedule([this](float dt) { update(dt); }, kUpdateKey, kStepSeconds);
    CoinGameView::onEnter();
}

void RongPingZiWorldView::onExit() {
    unschedule(kUpdateKey);
    // The boards go with the game; the list must not point at them afterwards.
    RongPingZiData::getInstance()->getQiaoList().clear();
    CoinGameView::onExit();
}

// addBoxBody stores the pointer as an engine::Node*, so it must be read back as exactly that type;
// callers find out by dynamic_cast whether it is a board.
engine::Node* RongPingZiWorldView::nodeOf(b2Body* body) {
    return reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
}

// Gravity grows with the window, so that a throw, whose speed also follows the height, looks alike
// on all screens: a window 2048 high gets twice kGravityAt1024.
void RongPingZiWorldView::addWorld() {
    const float gravity = window().height / 1024.0f * kGravityAt1024;
    world_ = std::make_unique<b2World>(b2Vec2(0, -gravity));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    world_->SetContactListener(this);
}

// Makes a box of the node's size on screen, centred on its position, and links it back to the
// node. Box2D refuses new bodies while it is stepping, so a locked world gives null, as does a
// missing world or node. SetAsBox takes half extents, hence the half sizes.
b2Body* RongPingZiWorldView::addBoxBody(engine::Node* node, b2BodyType type) {
    if (!world_ || !node || world_->IsLocked())
        return nullptr;
    b2BodyDef def;
    def.type = type;
    def.position.Set(node->getPositionX() / kPointsPerMetre, node->getPositionY() / kPointsPerMetre);
    def.awake = true;
    def.fixedRotation = false;
    def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth(node) / kPointsPerMetre, halfHeight(node) / kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1;
    fixture.friction = 1;
    fixture.restitution = 0;
    body->CreateFixture(&fixture);
    return body;
}

// Makes the newest board solid. The getBody check keeps a board from getting a second body.
void RongPingZiWorldView::addQiaoBody() {
    QiaoView* board = RongPingZiData::getInstance()->getNewestQiao();
    if (board && !board->getBody())
        board->setBody(addBoxBody(board, b2_staticBody));
}

void RongPingZiWorldView::addPingZiBody() {
    bottleBody_ = addBoxBody(bottle_, b2_dynamicBody);
}

// Steps the physics, then copies each body's place to its node. During a scroll the pause flag
// keeps it out, otherwise the nodes would be pulled back to their bodies' old places.
void RongPingZiWorldView::update(float dt) {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (!world_ || data->getIsEnd() || data->getIsPause())
        return;
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;
    const engine::Size win = window();
    for (b2Body* body = world_->GetBodyList(); body;) {
        b2Body* next = body->GetNext();
        engine::Node* node = nodeOf(body);
        const b2Vec2 at = body->GetPosition();
        if (node == bottle_ && !data->getIsFall()) {
            QiaoView* newest = data->getNewestQiao();
            // The node still has the place of the step before, so a body at or below it means the
            // bottle has stopped rising. Its lower edge must also clear the board's upper edge: a
            // bottle at 700 and 100 high ends at 650, which clears a board at 600 and 40 high with
            // its top at 620.
            const bool falling = bottle_->getPositionY() >= at.y * kPointsPerMetre;
            if (newest && falling &&
                bottle_->getPositionY() - halfHeight(bottle_) >=
                    newest->getPositionY() + halfHeight(newest)) {
                data->setIsFall(true);
                // The step is over, so the world is unlocked and takes a new body. Box2D puts it
                // at the head of its list, which does not disturb this loop.
                addQiaoBody();  // solid only now: on the way up the bottle passed through it
            }
        }
        node->setPosition(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        // Box2D turns counterclockwise in radians, the node clockwise in degrees, so the sign
        // changes: a body at pi/2 gives -90.
        node->setRotation(-(body->GetAngle() * kDegreesPerRadian));
        if (auto* board = dynamic_cast<QiaoView*>(node); board && board->getPositionY() <= -halfHeight(board)) {
            // Gone below the screen.
            auto& boards = data->getQiaoList();
            // The board leaves the list and loses its body before removeFromParent, which may free
            // it. The pass ends here; the remaining bodies are copied in the next update.
            boards.erase(std::remove(boards.begin(), boards.end(), board), boards.end());
            world_->DestroyBody(body);
            board->setBody(nullptr);
            board->removeFromParent();
            return;
        }
        if (node == bottle_) {
            const engine::Vec2 p = bottle_->getPosition();
            if (p.x <= 0 || p.x >= win.width || p.y <= 0)
                onGameOver();
        }
        body = next;
    }
}

// Called from inside Step. Contacts count only while a throw is in the air, so the bottle resting
// on its board is ignored. The newest board may be a landing; any other, including the one the
// bottle was thrown from, ends the game.
void RongPingZiWorldView::BeginContact(b2Contact* contact) {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (!data->getIsStart() || data->getIsEnd())
        return;
    engine::Node* nodes[] = {nodeOf(contact->GetFixtureA()->GetBody()),
                             nodeOf(contact->GetFixtureB()->GetBody())};
    for (engine::Node* node : nodes) {
        auto* board = dynamic_cast<QiaoView*>(node);
        if (!board)
            continue;
        play(assets::kTouchDownSound);
        if (board == data->getNewestQiao()) {
            onDecodeHit(board);
            return;
        }
    }
    onGameOver();  // an older board
}

// Accepts a landing when the bottle's middle is over the board: one at x 320 and 200 wide takes
// 220 to 420. The success waits in an action because the world is locked during a contact, and
// moving bodies has to happen outside the step.
void RongPingZiWorldView::onDecodeHit(QiaoView* board) {
    const float x = bottle_->getPositionX();
    const float half = halfWidth(board);
    if (x < board->getPositionX() - half || x > board->getPositionX() + half)
        return;  // it may still settle over the board, or slide off
    stopAllActions();  // an earlier landing still waiting is replaced
    runAction(engine::Sequence::create({
        engine::DelayTime::create(RongPingZiView::kLandingSeconds),
        engine::CallFunc::create([this] { onGameSuccess(); }),
    }));
}

// ---- the game --------------------------------------------------------------------------------

RongPingZiView* RongPingZiView::create() {
    return engine::finishCreate(new (std::nothrow) RongPingZiView());
}

// The order matters: the style is drawn before the boards that use it in their picture names, the
// world exists before bodies are added, and the bottle needs the first board to stand on.
// onMoveQiao then brings in the second board.
void RongPingZiView::onRun() {
    RongPingZiData* data = RongPingZiData::getInstance();
    data->reset();
    data->setUiStyle(static_cast<int>(lrand48() % assets::kBottleThemes) + 1);

    engine::Node* bg = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kRongPingZiBgLayout), ALIGNTYPE::Centre, SCALETYPE::Big);
    setUIBgNode(bg);
    addChild(bg);
    if (bg) {
        // A background child's tag is its theme number, so just the theme drawn above is shown.
        for (engine::Node* theme : bg->getChildren())
            theme->setVisible(theme->getTag() == data->getUiStyle());
    }
    engine::Node* top = LumoReaderManager::getNodeFromStudio680_1024(
        str(assets::kRongPingZiLayout), ALIGNTYPE::Top, SCALETYPE::FullX);
    setUINode(top);
    addChild(top, kTopZ);
    addPauseButton(assets::kBottlePausePicture, kPauseZ);
    onChangeScore();

    addWorld();
    addQiao(true);
    addPingZi();
    onMoveQiao();
    addThrowHint();
}

void RongPingZiView::onExit() {
    removeThrowHint();
    RongPingZiWorldView::onExit();
}

void RongPingZiView::addThrowHint() {
    LumoEffectLayer* effects = LumoEffectLayer::getInstance();
    if (!effects || !bottle_)
        return;
    // Where the bottle stands once the first scroll has moved everything down half a screen.
    const engine::Size win = window();
    const engine::Vec2 from = bottle_->getPosition() + engine::Vec2(0, -win.height / 2);
    effects->addMoveHead(from, from + engine::Vec2(0, win.height * 0.3f));
    throwHint_ = true;
}

void RongPingZiView::removeThrowHint() {
    // The effect layer is shared, so its hint is removed only if this game put it there.
    if (!throwHint_)
        return;
    throwHint_ = false;
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->removeMoveHead();
}

void RongPingZiView::addQiao(bool withBody) {
    QiaoView* board = QiaoView::create();
    if (!board)
        return;
    addChild(board, kBoardZ);
    const engine::Size win = window();
    // The new board has already listed itself in its onRun, so a size of 1 means the first board.
    // It starts at mid-screen, and the first scroll of half a window brings it down to rest on the
    // bottom edge.
    if (RongPingZiData::getInstance()->getQiaoList().size() == 1) {
        board->setPosition(win.width / 2, win.height / 2 + halfHeight(board));
    } else {
        // Later boards wait just above the top in one of three columns: 160, 320 or 480 in a
        // window 640 wide.
        const float column = static_cast<float>(lrand48() % 3 + 1);
        board->setPosition(win.width * 0.25f * column, win.height + halfHeight(board));
    }
    if (withBody)
        addQiaoBody();
}

void RongPingZiView::addPingZi() {
    QiaoView* board = RongPingZiData::getInstance()->getNewestQiao();
    bottle_ = PingZiView::create();
    if (!bottle_ || !board)
        return;
    addChild(bottle_, kBottleZ);
    bottle_->setPosition(window().width / 2,
                         board->getPositionY() + halfHeight(board) + halfHeight(bottle_));
    addPingZiBody();
}

// Brings in the next board and scrolls everything down half a window with the physics paused. The
// new board gets no body yet, so that the bottle can fly up through it. kSettleSeconds must not be
// shorter than kScrollSeconds, or the bodies would be set to places the nodes are still passing.
void RongPingZiView::onMoveQiao() {
    RongPingZiData* data = RongPingZiData::getInstance();
    data->setIsPause(true);
    addQiao(false);
    const engine::Vec2 down(0, -window().height / 2);
    for (QiaoView* board : data->getQiaoList())
        board->runAction(engine::MoveBy::create(kScrollSeconds, down));
    if (bottle_)
        bottle_->runAction(engine::MoveBy::create(kScrollSeconds, down));
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kSettleSeconds),
        engine::CallFunc::create([this] {
            RongPingZiData* d = RongPingZiData::getInstance();
            const auto& boards = d->getQiaoList();
            // Moves the bodies to where the scroll left their nodes, reversing the conversion in
            // update. A node is read only after it is found in the list or is the bottle.
            for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
                engine::Node* node = nodeOf(body);
                const bool listed = std::find(boards.begin(), boards.end(), node) != boards.end();
                if (!listed && node != bottle_)
                    continue;
                body->SetTransform(b2Vec2(node->getPositionX() / kPointsPerMetre,
                                          node->getPositionY() / kPointsPerMetre),
                                   -node->getRotation() / kDegreesPerRadian);
            }
            d->setIsPause(false);
        }),
    }));
}

void RongPingZiView::onChangeScore() {
    showNumber(LumoReaderManager::findNode(getUINode(), assets::kBottleScoreNode,
                                           assets::kRongPingZiLayout),
               RongPingZiData::getInstance()->getScore());
}

bool RongPingZiView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    removeThrowHint();
    touchStart_ = touch->getLocation();
    // The game's own clock: the same as the wall clock on a running game, and exact in
    // scripts and tests.
    touchTime_ = engine::Director::getInstance()->getTotalTime();
    return true;
}

// Throws the resting bottle; a touch during a scroll, a flight or after the end does nothing.
// Sideways speed follows the drag, but upward speed depends only on how long the press lasted: in
// a window 1024 high with a bottle 100 high, a quick one gives 2048 - 50 = 1998 points a second, a
// slow one 974.
void RongPingZiView::onTouchEnded(engine::Touch* touch, engine::Event*) {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (data->getIsPause() || data->getIsEnd() || data->getIsStart() || !bottleBody_)
        return;
    const double ms = (engine::Director::getInstance()->getTotalTime() - touchTime_) * 1000;
    const float height = window().height;
    const float reach = ms >= kSlowPressMs ? height : 2 * height;
    const b2Vec2 velocity((touch->getLocation().x - touchStart_.x) / kPointsPerMetre,
                          (reach - halfHeight(bottle_)) / kPointsPerMetre);
    bottleBody_->SetLinearVelocity(velocity);  // wakes the body
    bottleBody_->SetAngularVelocity(b2_pi);
    play(assets::kThrowSound);
    data->setIsStart(true);
}

void RongPingZiView::onGameSuccess() {
    play(assets::kLandedSound);
    RongPingZiData* data = RongPingZiData::getInstance();
    data->setScore(data->getScore() + 1);
    // Clears the flight's flags for the next throw; onMoveQiao sets the pause again at once and
    // holds it until the scroll has settled.
    data->setIsPause(false);
    data->setIsEnd(false);
    data->setIsFall(false);
    data->setIsStart(false);
    onChangeScore();
    onMoveQiao();
}

void RongPingZiView::onGameOver() {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (data->getIsEnd())
        return;  // an older board and the window's edge in one update: one panel, one payment
    removeThrowHint();
    stopAllActions();  // a landing still waiting does not count
    data->setIsEnd(true);
    RongPingZiGameOverView* panel = RongPingZiGameOverView::create(this);
    if (panel)
        panel->onChangeScore(data->getScore(),
                             coins::clamp(static_cast<long long>(data->getScore()) * kCoinsPerPoint));
    addChild(panel, kOverlayZ);
}

void RongPingZiView::onPause() {
    if (RongPingZiData::getInstance()->getIsEnd())
        return;
    pauseGame();
    addChild(RongPingZiPauseView::create(this), kOverlayZ);
}

// The scroll actions run on the boards and the bottle themselves, so each has to be paused, and
// resumed in resumeGame. The throw hint is not brought back.
void RongPingZiView::pauseGame() {
    removeThrowHint();
    CoinGameView::pauseGame();
    for (QiaoView* board : RongPingZiData::getInstance()->getQiaoList())
        board->pause();
    if (bottle_)
        bottle_->pause();
}

void RongPingZiView::resumeGame() {
    CoinGameView::resumeGame();
    for (QiaoView* board : RongPingZiData::getInstance()->getQiaoList())
        board->resume();
    if (bottle_)
        bottle_->resume();
}

// ---- bottle, board, overlays ---------------------------------------------------------------

PingZiView* PingZiView::create() {
    return engine::finishCreate(new (std::nothrow) PingZiView());
}

void PingZiView::onRun() {
    setName("pingzi");
    addCentredPicture(this, str(assets::kBottlePrefix) + std::to_string(lrand48() % 8 + 1) + ".png",
                      LumoScreenManager::getScreenSmallScale680_1024());
}

QiaoView* QiaoView::create() {
    return engine::finishCreate(new (std::nothrow) QiaoView());
}

// Chooses one of three shapes in the game's current style, so shape 2 in style 3 ends in 2_3.png.
// Adding itself to the shared list is what lets addQiao count it, so it must happen once for each
// board.
void QiaoView::onRun() {
    RongPingZiData* data = RongPingZiData::getInstance();
    setName("qiao");
    addCentredPicture(this,
                      str(assets::kBoardPrefix) + std::to_string(lrand48() % 3 + 1) + "_" +
                          std::to_string(data->getUiStyle()) + ".png",
                      LumoScreenManager::getScreenSmallScale680_1024());
    data->getQiaoList().push_back(this);
}

}  // namespace lumo
