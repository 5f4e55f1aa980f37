#pragma once
// Melt the bottles: a bottle stands on a board; a flick throws it up with a spin, and it must
// come down on the next board, higher up in one of three columns. A landing with the
// bottle's centre over the new board is a point; the view scrolls down half a screen and a
// new board comes in above. Touching an older board, or leaving the screen, ends the game.
// Every point is worth 10 coins. The physics are Box2D's.

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "minigames/CoinGameView.h"
#include "minigames/RongPingZiViewAssets.h"

namespace engine {
class Sprite;
}

namespace lumo {

class QiaoView;
class PingZiView;

// The state of the bottle game being played.
class RongPingZiData {
public:
    static RongPingZiData* getInstance();
    // Every value 0 or false, no boards.
    void reset();

    virtual ~RongPingZiData() = default;
    virtual int getUiStyle() const { return uiStyle_; }
    virtual void setUiStyle(int style) { uiStyle_ = style; }
    virtual int getScore() const { return score_; }
    virtual void setScore(int score) { score_ = score; }
    // While the view scrolls after a landing: no physics, no throw.
    virtual bool getIsPause() const { return isPause_; }
    virtual void setIsPause(bool on) { isPause_ = on; }
    virtual bool getIsEnd() const { return isEnd_; }
    virtual void setIsEnd(bool on) { isEnd_ = on; }
    // The thrown bottle has started to come down above the new board.
    virtual bool getIsFall() const { return isFall_; }
    virtual void setIsFall(bool on) { isFall_ = on; }
    // From the throw until the landing is accepted: one throw a board.
    virtual bool getIsStart() const { return isStart_; }
    virtual void setIsStart(bool on) { isStart_ = on; }
    // Oldest first; the last is the newest. Not owned: the boards are the game's children.
    std::vector<QiaoView*>& getQiaoList() { return boards_; }
    [[nodiscard]] QiaoView* getNewestQiao() const { return boards_.empty() ? nullptr : boards_.back(); }

private:
    RongPingZiData() = default;
    int uiStyle_ = 0;
    int score_ = 0;
    bool isPause_ = false, isEnd_ = false, isFall_ = false, isStart_ = false;
    std::vector<QiaoView*> boards_;
};

// The physics half of the game: owns the world, steps it every 0.02 s and builds bodies.
// Every body's user data is the node it drives.
class RongPingZiWorldView : public CoinGameView, public b2ContactListener {
public:
    static constexpr float kPointsPerMetre = 68.0f;
    static constexpr float kStepSeconds = 0.02f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 8;
    static constexpr float kGravityAt1024 = 30.0f;  // metres per second squared

    ~RongPingZiWorldView() override;

    void onEnter() override;
    void onExit() override;
    // One step of the world and the nodes moved to their bodies; nothing while the game is
    // over or scrolling.
    void update(float dt) override;
    void addWorld();
    void addPingZiBody();
    // A body for the newest board.
    void addQiaoBody();
    // Called inside the step: it only sets state, adds panels and runs actions; nothing is
    // destroyed while the world steps.
    void BeginContact(b2Contact* contact) override;
    // A touch of the newest board: a landing when the bottle's centre is over it.
    void onDecodeHit(QiaoView* board);
    virtual void onGameSuccess() = 0;
    virtual void onGameOver() = 0;

    [[nodiscard]] b2World* getWorld() const { return world_.get(); }
    [[nodiscard]] PingZiView* getPingZi() const { return bottle_; }
    [[nodiscard]] b2Body* getPingZiBody() const { return bottleBody_; }
    [[nodiscard]] bool isStepping() const { return stepping_; }

    [[nodiscard]] const char* typeName() const override { return "RongPingZiWorldView"; }

protected:
    RongPingZiWorldView() = default;
    static engine::Node* nodeOf(b2Body* body);
    b2Body* addBoxBody(engine::Node* node, b2BodyType type);

    std::unique_ptr<b2World> world_;
    PingZiView* bottle_ = nullptr;  // child
    b2Body* bottleBody_ = nullptr;  // owned by the world
    engine::Vec2 touchStart_;
    double touchTime_ = 0;  // seconds of game time when the finger went down

private:
    bool stepping_ = false;
};

class RongPingZiView : public RongPingZiWorldView {
public:
    static constexpr int kBoardZ = 1, kBottleZ = 2, kTopZ = 3, kPauseZ = 4;
    static constexpr float kSlowPressMs = 500;     // a press this long throws one screen high
    static constexpr float kScrollSeconds = 0.3f;  // the view moves down half a screen
    static constexpr float kSettleSeconds = 0.4f;  // then the bodies follow their nodes
    static constexpr float kLandingSeconds = 1.0f;
    static constexpr int kCoinsPerPoint = 10;

    static RongPingZiView* create();

    void onRun() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Shows what to do before the first throw: a hand on the effect layer sliding up from
    // the bottle, again and again, until the first touch or until the game goes.
    void addThrowHint();
    void removeThrowHint();
    [[nodiscard]] bool getIsThrowHint() const { return throwHint_; }
    // A new board: the first in the middle, later ones above the screen in one of three
    // columns; with a body when `withBody`.
    void addQiao(bool withBody);
    void addPingZi();
    void onMoveQiao();
    void onChangeScore();
    void onGameSuccess() override;
    // Ends the game once: a second call in the same update (an older board and the
    // window's edge) does nothing.
    void onGameOver() override;
    void onPause() override;
    void pauseGame() override;
    void resumeGame() override;

    [[nodiscard]] const char* typeName() const override { return "RongPingZiView"; }

protected:
    RongPingZiView() = default;
    CoinGameView* createAgain() const override { return create(); }

private:
    bool throwHint_ = false;
};

// The bottle.
class PingZiView : public LumoBaseView {
public:
    static PingZiView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "PingZiView"; }

protected:
    PingZiView() = default;
};

// A board; it joins the game's board list when it is built.
class QiaoView : public LumoBaseView {
public:
    static QiaoView* create();
    void onRun() override;
    // The board's body once it is solid; null before.
    [[nodiscard]] b2Body* getBody() const { return body_; }
    void setBody(b2Body* body) { body_ = body; }
    [[nodiscard]] const char* typeName() const override { return "QiaoView"; }

protected:
    QiaoView() = default;

private:
    b2Body* body_ = nullptr;  // owned by the world
};

inline constexpr char kRongPingZiPauseViewName[] = "RongPingZiPauseView";
inline constexpr char kRongPingZiGameOverViewName[] = "RongPingZiGameOverView";
using RongPingZiPauseView =
    CoinGamePanel<CoinGamePauseView, kRongPingZiPauseViewName, assets::kRongPingZiPauseLayout>;
// Shows the score and pays ten coins a point.
using RongPingZiGameOverView = CoinGamePanel<CoinGameOverView, kRongPingZiGameOverViewName,
                                             assets::kRongPingZiGameOverLayout>;

}  // namespace lumo
