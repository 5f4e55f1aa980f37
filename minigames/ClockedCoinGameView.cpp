/*
 * Runs the countdown of a timed coin game and ends it once. A schedule ticks updateTimer(), which
 * redraws the clock through onChangeTimer() until the count falls below 0; that, or the game
 * itself, calls onGameOver(), which stops the pieces and brings the panel. over_ guards both the
 * ending and the pause.
 */
#include "minigames/ClockedCoinGameView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "app/LumoSoundManager.h"

namespace lumo {

namespace {
constexpr const char* kTimerKey = "update_timer";
}  // namespace

void ClockedCoinGameView::onEnter() {
    CoinGameView::onEnter();
    schedule([this](float dt) { updateTimer(dt); }, kTimerKey, kTimerInterval);
}

void ClockedCoinGameView::onExit() {
    unschedule(kTimerKey);
    CoinGameView::onExit();
}

engine::Node* ClockedCoinGameView::layoutNode(std::string_view name) const {
    return LumoReaderManager::findNode(getUINode(), name, game_.layout);
}

void ClockedCoinGameView::startClock() {
    onChangeTimer();
    onChangeScore();
    over_ = false;
}

void ClockedCoinGameView::updateTimer(float) {
    --countdown_;
    onChangeTimer();
}

void ClockedCoinGameView::onChangeTimer() {
    // 0 is still shown, as 00:00, and lasts a full tick: from 60, tick 60 shows 0 and tick 61 ends
    // the game.
    if (countdown_ < 0) {
        LumoSoundManager::getInstance()->onPlayEffect(std::string(game_.timeUpSound));
        onGameOver();
        return;
    }
    showClock(layoutNode(game_.clockNode), countdown_);
}

void ClockedCoinGameView::onChangeScore() {
    showNumber(layoutNode(game_.scoreNode), score_);
}

void ClockedCoinGameView::onGameOver() {
    if (over_)
        return;  // one panel and one payment, whatever ends the game first
    over_ = true;
    unschedule(kTimerKey);
    stopPieces();
    // The score is read when the delay has passed, not when the game ends; 12 points pay 12 coins.
    addOverlayLater(kOverlayDelay, [this]() -> CoinGameOverlay* {
        CoinGameOverView* panel = createGameOverPanel();
        if (panel)
            panel->onChangeScore(score_, score_);
        return panel;
    });
}

void ClockedCoinGameView::onPause() {
    if (over_)
        return;  // the game-over panel is on its way
    pauseGame();
    addChild(createPausePanel(), kOverlayZ);
}

void ClockedCoinGameView::pauseGame() {
    CoinGameView::pauseGame();
    if (getUINode())
        getUINode()->pause();
    pausePieces(true);
}

void ClockedCoinGameView::resumeGame() {
    CoinGameView::resumeGame();
    if (getUINode())
        getUINode()->resume();
    pausePieces(false);
}

}  // namespace lumo
