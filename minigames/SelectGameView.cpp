/*
 * Maps a pressed button to a mini game through a fixed table, has the view registry build that
 * game's view by number, and hands the view to the UI layer; the panel closes only on the close
 * button or after a successful start.
 */
#include "minigames/SelectGameView.h"

#include "app/ButtonLayerAssets.h"
#include "app/GameViews.h"
#include "app/LumoEffectManager.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "bridge/LumoSDKManager.h"
#include "minigames/MiniGameViewAssets.h"

namespace lumo {

namespace {

// The games, by the name of their button, and their numbers in the view registry.
struct Game {
    std::string_view button;
    int number;
};
// A new game needs a row here and its button in onRun's list; a name without a row makes startGame
// return false.
constexpr Game kGames[] = {
    {assets::kMoleGameNode, 1},
    {assets::kFruitGameNode, 2},
    {assets::kBottleGameNode, 3},
};

}  // namespace

SelectGameView* SelectGameView::create() {
    return engine::finishCreate(new (std::nothrow) SelectGameView());
}

void SelectGameView::onRun() {
    setName("select_game");
    addDialog(assets::kSelectGameLayout, {assets::kCloseNode, assets::kFruitGameNode,
                                          assets::kMoleGameNode, assets::kBottleGameNode});
    LumoSDKManager::showCBInterstial();
}

void SelectGameView::onButton(const std::string& name) {
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kClickSound));
    // The close name is tested first, so closing never reaches startGame.
    if (name == assets::kCloseNode || startGame(name)) {
        close();
        return;
    }
    // A game not in the game yet: the button bounces and the panel stays.
    LumoEffectManager::getInstance()->playBigToSmall(getButton(name));
}

bool SelectGameView::startGame(const std::string& button) {
    for (const Game& game : kGames) {
        if (button != game.button)
            continue;
        engine::Node* view = engine::ViewRegistry::make(views::kMiniGame, game.number);
        LumoUiLayer* ui = LumoUiLayer::getInstance();
        // Without a registered view or a UI layer nothing is shown, and false keeps the panel
        // open.
        if (!view || !ui)
            return false;
        ui->addHideBannerUI(view);
        return true;
    }
    return false;
}

}  // namespace lumo
