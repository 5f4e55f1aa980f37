#pragma once
// Whack-a-mole: for one minute moles and bombs pop out of ten holes; a tapped mole is a
// point, a tapped bomb ends the game. Every point becomes one coin.

#include <vector>

#include "minigames/ClockedCoinGameView.h"
#include "minigames/DaDiShuViewAssets.h"

namespace engine {
class Sprite;
}

namespace lumo {

class DiShuView;

class DaDiShuView : public ClockedCoinGameView {
public:
    static constexpr int kHoles = 10;
    static constexpr float kShowInterval = 2.0f;  // the first spawn cycle
    static constexpr float kShowShrink = 0.05f;   // each cycle comes this much sooner
    static constexpr float kShowMinimum = 0.8f;
    static constexpr float kBombDelay = 0.3f;     // from the bomb's tap to the end

    static DaDiShuView* create();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void updateShow(float dt);
    void onAddDiShu();
    void removeDiShu(DiShuView* mole);

    [[nodiscard]] const std::vector<DiShuView*>& getActiveMoles() const { return moles_; }
    // The seconds between spawn cycles now.
    [[nodiscard]] float getShowInterval() const { return showInterval_; }

    [[nodiscard]] const char* typeName() const override { return "DaDiShuView"; }

protected:
    DaDiShuView();
    CoinGameView* createAgain() const override { return create(); }
    void stopPieces() override;
    void pausePieces(bool paused) override;
    CoinGameOverView* createGameOverPanel() override;
    CoinGameOverlay* createPausePanel() override;

private:
    engine::Node* hole(int number) const;

    std::vector<DiShuView*> moles_;  // owned by their holes
    float showInterval_ = kShowInterval;
};

// One mole or bomb in a hole: it rises, waits and sinks again unless it is hit first.
class DiShuView : public LumoBaseView {
public:
    static constexpr float kRise = 80.0f;
    static constexpr float kRiseSeconds = 0.2f;
    static constexpr float kStaySeconds = 1.2f;
    static constexpr float kHitDelay = 0.3f;

    static DiShuView* create();
    void onRun() override;
    // hit false: it sank by itself; hit true: it was tapped.
    void onDied(bool hit);

    virtual int getDiShuPos() const { return pos_; }
    virtual void setDiShuPos(int pos) { pos_ = pos; }
    virtual engine::Node* getGameView() const { return game_; }
    virtual void setGameView(engine::Node* game) { game_ = game; }
    virtual bool getIsZhaDan() const { return bomb_; }
    virtual void setIsZhaDan(bool bomb) { bomb_ = bomb; }
    virtual bool getIsDied() const { return died_; }
    virtual void setIsDied(bool died) { died_ = died; }
    // The picture that rises ("dishu"); null once the mole is gone.
    [[nodiscard]] engine::Sprite* getSprite() const { return sprite_; }

    [[nodiscard]] const char* typeName() const override { return "DiShuView"; }

protected:
    DiShuView() = default;

private:
    static constexpr const char* kRiseKey = "rise";
    // Up, out, down, then gone by itself; nothing once hit or over.
    void rise();
    void vanish();
    DaDiShuView* game() const;

    int pos_ = 0;
    engine::Node* game_ = nullptr;  // the game, which outlives its holes
    bool bomb_ = false;
    bool died_ = false;
    engine::Sprite* sprite_ = nullptr;  // child
};

inline constexpr char kDaDiShuPauseViewName[] = "DaDiShuPauseView";
inline constexpr char kDaDiShuGameOverViewName[] = "DaDiShuGameOverView";
using DaDiShuPauseView =
    CoinGamePanel<CoinGamePauseView, kDaDiShuPauseViewName, assets::kDaDiShuPauseLayout>;
// Shows the score and pays one coin a point.
using DaDiShuGameOverView =
    CoinGamePanel<CoinGameOverView, kDaDiShuGameOverViewName, assets::kDaDiShuGameOverLayout>;

}  // namespace lumo
