#pragma once
// What whack-a-mole and catch-the-fruit share: a one-minute countdown on the game layer's
// clock label, a score on its score label, the pieces of the game (moles, falling fruit)
// paused with it, and one game-over panel, 0.1 s after the end, that pays one coin a point.
// Each game gives its names as data (ClockedGame) and says how its pieces stop.

#include <string_view>

#include "minigames/CoinGameView.h"

namespace lumo {

// The files and nodes of one clocked game.
struct ClockedGame {
    std::string_view layout;       // the game layer (names the layout in messages)
    std::string_view clockNode;    // label showing mm:ss
    std::string_view scoreNode;    // label showing the score
    std::string_view timeUpSound;  // played when the countdown has run out
};

class ClockedCoinGameView : public CoinGameView {
public:
    static constexpr int kStartSeconds = 60;
    static constexpr float kTimerInterval = 1.0f;
    static constexpr float kOverlayDelay = 0.1f;  // from the end to the game-over panel

    void onEnter() override;
    void onExit() override;

    // One second off the clock.
    void updateTimer(float dt);
    // Shows the countdown; below 0 the time-up sound and the end of the game.
    void onChangeTimer();
    void onChangeScore();
    // Ends the game once: a second call (another bomb, or the clock) does nothing.
    void onGameOver();
    // Pauses the game under its pause panel (not once the game is over).
    void onPause() override;
    void pauseGame() override;
    void resumeGame() override;

    virtual int getScore() const { return score_; }
    virtual void setScore(int score) { score_ = score; }
    [[nodiscard]] int getCountdown() const { return countdown_; }
    [[nodiscard]] bool getIsOver() const { return over_; }

    [[nodiscard]] const char* typeName() const override { return "ClockedCoinGameView"; }

protected:
    explicit ClockedCoinGameView(const ClockedGame& game) : game_(game) {}

    // The layout's node `name` (through the reader, so a missing one is reported).
    [[nodiscard]] engine::Node* layoutNode(std::string_view name) const;
    // The game is built: clock and score shown, not over.
    void startClock();
    // At the end: the game's own schedules stop and its pieces freeze.
    virtual void stopPieces() = 0;
    // While paused: the game's pieces pause or resume.
    virtual void pausePieces(bool paused) = 0;
    virtual CoinGameOverView* createGameOverPanel() = 0;
    virtual CoinGameOverlay* createPausePanel() = 0;

    int score_ = 0;

private:
    const ClockedGame& game_;
    int countdown_ = kStartSeconds;
    bool over_ = false;
};

}  // namespace lumo
