#pragma once
// What the three coin games share: the game hides the button bar (and the screen it covers)
// while it runs, has a pause button at the top right, leaves through the UI layer's
// banner-restoring remove and starts over as a fresh game; and their two overlays, the pause
// panel and the game-over panel, which are modal and pay the coins of a finished game once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LumoBaseView.h"
#include "economy/StoreDialogs.h"

namespace engine {
class Sprite;
}

namespace lumo {

class CoinGameOverlay;

class CoinGameView : public LumoBaseView {
public:
    // Local z-order of the pause and game-over overlays on the game.
    static constexpr int kOverlayZ = 100;

    void onEnter() override;
    void onExit() override;

    // The pause button: pauses the game and opens the pause overlay.
    virtual void onPause() = 0;
    // Stops (or restarts) the game's clocks, actions and input and those of its moving
    // pieces. The overlays call resumeGame before acting on any button.
    virtual void pauseGame();
    virtual void resumeGame();
    // Leaves the game: removes it from the UI layer and shows the banner again if it was.
    void leaveGame();
    // Replaces the game by a fresh one of its kind in the UI layer.
    void playAgain();

    [[nodiscard]] const char* typeName() const override { return "CoinGameView"; }

protected:
    CoinGameView() = default;
    // A fresh game of this kind (autoreleased), for "again".
    virtual CoinGameView* createAgain() const = 0;
    // The pause button: a menu item showing `picture`, at the top right of the window,
    // scaled to fit the window, in a menu at (0, 0) added at local z-order `z`.
    void addPauseButton(std::string_view picture, int z);
    // After `delay`, builds a panel with `make` and adds it over the game.
    void addOverlayLater(float delay, std::function<CoinGameOverlay*()> make);

private:
    bool screenWasVisible_ = true;
};

// The game of that number as the selection panel starts it (1 whack-a-mole, 2 catch the
// fruit, 3 the bottles), autoreleased; null for any other number.
CoinGameView* createCoinGame(int number);

// "mm:ss", two digits each.
std::string clockText(int seconds);
// Shows the countdown on a clock label (does nothing for a missing label).
void showClock(engine::Node* label, int seconds);
// A picture on `layer` at `at` that floats up by 100 while it fades out over 0.5 s, then goes.
void addScorePop(engine::Node* layer, std::string_view picture, const engine::Vec2& at);
// Gives `view` the picture as a child sprite at its centre, takes the picture's size with
// anchor (0.5, 0.5) and scales the view by `scale`. The sprite (empty when the file is
// missing).
engine::Sprite* addCentredPicture(engine::Node* view, const std::string& file, float scale);
// Shows a number on a label found in a layout (does nothing for a missing label).
void showNumber(engine::Node* label, int value);

// A modal panel over a game: a store-style modal dialog (grey layer, every touch swallowed at
// the fixed priority -3) that acts on the first of its buttons the touch began on when the
// finger is lifted.
class CoinGameOverlay : public LumoModalView {
public:
    [[nodiscard]] CoinGameView* getGame() const { return game_; }
    [[nodiscard]] const char* typeName() const override { return "CoinGameOverlay"; }

protected:
    CoinGameOverlay(CoinGameView* game, std::string layout, std::vector<std::string> buttons);
    // Gray layer and the layout as the UI node, with its buttons.
    void onRun() override;

private:
    CoinGameView* game_;  // the parent
    std::string layout_;
    std::vector<std::string> buttons_;
};

// "back" leaves the game, "goon" closes the panel; either resumes the game first.
class CoinGamePauseView : public CoinGameOverlay {
public:
    [[nodiscard]] const char* typeName() const override { return "CoinGamePauseView"; }

protected:
    CoinGamePauseView(CoinGameView* game, std::string layout);
    void onButton(const std::string& name) override;
};

// Shows the score and the coins it earned, and pays them; "back" leaves, "again" plays a
// fresh game.
class CoinGameOverView : public CoinGameOverlay {
public:
    // Fills the panel and adds `coins` to the balance, written at once. A panel pays once.
    void onChangeScore(int score, int coins);
    // The same at one coin a point.
    void onChangeScore(int score) { onChangeScore(score, score); }
    [[nodiscard]] bool getIsPaid() const { return paid_; }
    [[nodiscard]] const char* typeName() const override { return "CoinGameOverView"; }

protected:
    CoinGameOverView(CoinGameView* game, std::string layout);
    void onButton(const std::string& name) override;

private:
    bool paid_ = false;
};

// The pause or game-over panel of one game: `Panel` with that game's layout, named as the
// game's rules name it (DaDiShuPauseView, RongPingZiGameOverView, ...). Each game declares
// its two as aliases with its layout:
//     using DaDiShuPauseView = CoinGamePanel<CoinGamePauseView, kName, assets::kPauseLayout>;
template <class Panel, const char* Name, const std::string_view& Layout>
class CoinGamePanel final : public Panel {
public:
    static CoinGamePanel* create(CoinGameView* game) {
        return engine::finishCreate(new (std::nothrow) CoinGamePanel(game));
    }
    [[nodiscard]] const char* typeName() const override { return Name; }

private:
    explicit CoinGamePanel(CoinGameView* game) : Panel(game, std::string(Layout)) {}
};

}  // namespace lumo
