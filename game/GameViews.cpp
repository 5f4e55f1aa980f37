// The game's table of views: every screen by its value, and every view asked for by name.
// This is the one file above all screen folders; a new screen, pop-up or panel adds one
// line here and nothing else outside its own folder. See docs/screens.md.

#include "app/GameViews.h"
#include "app/LumoScreenManager.h"
#include "economy/LockFlow.h"
#include "economy/PrintScreenView.h"
#include "economy/RewardVideoHooks.h"
#include "minigames/CoinGameView.h"
#include "minigames/SelectGameView.h"
#include "scenes/dressup/DressUpView.h"
#include "scenes/dressup/ShowView.h"
#include "scenes/dressup/PrinceDressUpView.h"
#include "scenes/makeup/MakeUpView.h"
#include "scenes/makeup/PrinceMakeUpView.h"
#include "scenes/spa/MaskView.h"
#include "scenes/spa/PrinceMaskView.h"
#include "screens/CollectCardView.h"
#include "screens/CollectionView.h"
#include "screens/HomeView.h"
#include "screens/LoadingView.h"
#include "screens/LogoView.h"
#include "screens/MapView.h"
#include "screens/TrophyOpenView.h"
#include "screens/TrophyView.h"
#include "state/PopupViews.h"

namespace lumo {

namespace {

template <class View>
void screen(CURRENTSCENE value) {
    LumoScreenManager::getInstance()->setScreenFactory(value, [] { return View::create(); });
}

// A view built by View::create with the name's arguments.
template <class View, class... Args>
void view(engine::ViewName<Args...> name) {
    engine::ViewRegistry::set(name, [](Args... args) { return View::create(args...); });
}

// A pop-up that shows itself: built as above, then put on its layer by `show`
// (showOnEffectLayer, or a lambda around showOnUiLayer with its z-order).
template <class View, class... Args, class Show>
void popup(engine::ViewName<Args...> name, Show show) {
    engine::ViewRegistry::set(name,
                              [show](Args... args) { return show(View::create(args...)); });
}

}  // namespace

void installGameViews() {
    // The layers below reach the badges, dialogs and video flows through these.
    LockFlow::install();
    installRewardVideoHooks();
    screen<LogoView>(CURRENTSCENE::Logo);
    view<LoadingView>(views::kLoadingView);
    screen<HomeView>(CURRENTSCENE::Home);
    screen<MapView>(CURRENTSCENE::Map);
    view<SelectGameView>(views::kSelectGameView);
    screen<MaskView>(CURRENTSCENE::Mask);
    screen<PrinceMaskView>(CURRENTSCENE::PrinceMask);
    screen<MakeUpView>(CURRENTSCENE::MakeUp);
    screen<PrinceMakeUpView>(CURRENTSCENE::PrinceMakeUp);
    screen<PrinceDressUpView>(CURRENTSCENE::PrinceDressUp);
    screen<DressUpView>(CURRENTSCENE::DressUp);
    screen<ShowView>(CURRENTSCENE::Show);
    screen<TrophyView>(CURRENTSCENE::Trophy);
    view<CollectionView>(views::kCollectionView);
    view<PrintScreenView>(views::kPrintScreenView);
    popup<TrophyOpenView>(views::kTrophyOpenView, showOnEffectLayer);
    popup<CollectCardView>(views::kCollectCardView,
                           [](engine::Node* v) { return showOnUiLayer(v, 100); });
    engine::ViewRegistry::set(views::kMiniGame, [](int game) -> engine::Node* {
        return createCoinGame(game);
    });
}

}  // namespace lumo
