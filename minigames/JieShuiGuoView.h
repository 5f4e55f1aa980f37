#pragma once
// Catch the fruit: for one minute fruit and bombs fall from the top; the player drags a
// basket along the bottom. A caught fruit is a point and drops into the basket, a caught
// bomb ends the game. Every point becomes one coin.

#include <vector>

#include "minigames/ClockedCoinGameView.h"
#include "minigames/JieShuiGuoViewAssets.h"

namespace engine {
class Sprite;
}

namespace lumo {

class ShuiGuoView;

class JieShuiGuoView : public ClockedCoinGameView {
public:
    static constexpr float kShowInterval = 2.0f;
    static constexpr float kHitInterval = 0.1f;
    // Local z-orders on the game.
    static constexpr int kBgZ = 0, kItemZ = 1, kLayerZ = 2, kPauseZ = 3;

    static JieShuiGuoView* create();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The basket follows the finger; it is not a button.
    [[nodiscard]] bool showsPress(const engine::Node*) const override { return false; }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override {}

    void updateShow(float dt);
    void updateHit(float dt);
    void onAddShuiGuo();
    // At most one catch a call: the first falling item inside the basket.
    void onDecodeHit();
    // Takes an item out of the falling list (the first occurrence).
    void removeShuiGuo(ShuiGuoView* item);

    [[nodiscard]] const std::vector<ShuiGuoView*>& getItems() const { return items_; }
    // The basket picture ("lanzi") and the group the player drags ("lanzi_hou").
    [[nodiscard]] engine::Sprite* getBasket() const;
    [[nodiscard]] engine::Node* getBasketGroup() const;

    [[nodiscard]] const char* typeName() const override { return "JieShuiGuoView"; }

protected:
    JieShuiGuoView();
    CoinGameView* createAgain() const override { return create(); }
    void stopPieces() override;
    void pausePieces(bool paused) override;
    CoinGameOverView* createGameOverPanel() override;
    CoinGameOverlay* createPausePanel() override;

private:
    bool isCaught(ShuiGuoView* item, engine::Sprite* basket) const;
    void catchFruit(ShuiGuoView* item, engine::Sprite* basket);

    std::vector<ShuiGuoView*> items_;  // children of the game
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

inline constexpr char kJieShuiGuoPauseViewName[] = "JieShuiGuoPauseView";
inline constexpr char kJieShuiGuoGameOverViewName[] = "JieShuiGuoGameOverView";
using JieShuiGuoPauseView =
    CoinGamePanel<CoinGamePauseView, kJieShuiGuoPauseViewName, assets::kJieShuiGuoPauseLayout>;
// Shows the score and pays one coin a point.
using JieShuiGuoGameOverView = CoinGamePanel<CoinGameOverView, kJieShuiGuoGameOverViewName,
                                             assets::kJieShuiGuoGameOverLayout>;

}  // namespace lumo
