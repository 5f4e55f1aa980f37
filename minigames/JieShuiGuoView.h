#pragma once
// Catch the fruit: for one minute fruit and bombs fall from the top; the player drags a
// basket along the bottom. A caught fruit is a point and drops into the basket, a caught
// bomb ends the game. Every point becomes one coin.

#include <vector>

#include "minigames/CoinGameView.h"

namespace engine {
class Sprite;
}

namespace lumo {

class ShuiGuoView;

class JieShuiGuoView : public CoinGameView {
public:
    static constexpr int kStartSeconds = 60;
    static constexpr float kTimerInterval = 1.0f;
    static constexpr float kShowInterval = 2.0f;
    static constexpr float kHitInterval = 0.1f;
    static constexpr float kOverlayDelay = 0.1f;
    // Local z-orders on the game.
    static constexpr int kBgZ = 0, kItemZ = 1, kLayerZ = 2, kPauseZ = 3;

    static JieShuiGuoView* create();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override {}

    void updateTimer(float dt);
    void updateShow(float dt);
    void updateHit(float dt);
    void onAddShuiGuo();
    // At most one catch a call: the first falling item inside the basket.
    void onDecodeHit();
    void onChangeTimer();
    void onChangeScore();
    // Ends the game once; later calls do nothing.
    void onGameOver();
    void onPause() override;
    void pauseGame() override;
    void resumeGame() override;
    // Takes an item out of the falling list (the first occurrence).
    void removeShuiGuo(ShuiGuoView* item);

    virtual int getScore() const { return score_; }
    virtual void setScore(int score) { score_ = score; }
    [[nodiscard]] int getCountdown() const { return countdown_; }
    [[nodiscard]] bool getIsOver() const { return over_; }
    [[nodiscard]] const std::vector<ShuiGuoView*>& getItems() const { return items_; }
    // The basket picture ("lanzi") and the group the player drags ("lanzi_hou").
    [[nodiscard]] engine::Sprite* getBasket() const;
    [[nodiscard]] engine::Node* getBasketGroup() const;

    [[nodiscard]] const char* typeName() const override { return "JieShuiGuoView"; }

protected:
    JieShuiGuoView() = default;
    CoinGameView* createAgain() const override { return create(); }

private:
    bool isCaught(ShuiGuoView* item, engine::Sprite* basket) const;
    void catchFruit(ShuiGuoView* item, engine::Sprite* basket);

    int countdown_ = kStartSeconds;
    bool over_ = false;
    std::vector<ShuiGuoView*> items_;  // children of the game
    int score_ = 0;
};

// One falling fruit or bomb.
class ShuiGuoView : public LumoBaseView {
public:
    static ShuiGuoView* create();
    void onRun() override;
    // Reached the bottom or caught: out of the game's list, its picture gone.
    void onDied();

    virtual bool getIsZhaDan() const { return bomb_; }
    virtual void setIsZhaDan(bool bomb) { bomb_ = bomb; }
    // The picture ("shuiguo"); null once gone.
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite_; }
    // Seconds the fall takes (3 to 6).
    [[nodiscard]] int getFallSeconds() const { return fallSeconds_; }

    [[nodiscard]] const char* typeName() const override { return "ShuiGuoView"; }

protected:
    ShuiGuoView() = default;

private:
    bool bomb_ = false;
    int fallSeconds_ = 0;
    engine::Sprite* sprite_ = nullptr;  // child
};

class JieShuiGuoPauseView : public CoinGamePauseView {
public:
    static JieShuiGuoPauseView* create(CoinGameView* game);
    [[nodiscard]] const char* typeName() const override { return "JieShuiGuoPauseView"; }

protected:
    using CoinGamePauseView::CoinGamePauseView;
};

class JieShuiGuoGameOverView : public CoinGameOverView {
public:
    static JieShuiGuoGameOverView* create(CoinGameView* game);
    void onChangeScore(int score) { CoinGameOverView::onChangeScore(score, score); }
    [[nodiscard]] const char* typeName() const override { return "JieShuiGuoGameOverView"; }

protected:
    using CoinGameOverView::CoinGameOverView;
};

}  // namespace lumo
