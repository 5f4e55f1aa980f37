// The game's registration: every screen by its value, with all it brings (name, banner,
// interstitial, music, bar), and every view asked for by name. This is the one file above
// all screen folders; a new screen, pop-up or panel adds one line here and nothing else
// outside its own folder. See docs/screens.md.

#include <string_view>

#include "app/GameViews.h"
#include "app/LumoScreenManager.h"
#include "app/ShellAssets.h"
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

// What a screen line may say besides its class, value and name (app/ScreenTable.h).
constexpr Interstitial kNone = Interstitial::None;
constexpr Interstitial kChartBoost = Interstitial::ChartBoost;
constexpr Interstitial kAdMob = Interstitial::AdMob;
constexpr BarButtons kWholeBar{};
constexpr BarButtons kNoBar{false, true, true};
constexpr BarButtons kNoNextNoMap{true, false, false};
constexpr BarButtons kNoNext{true, false, true};

// What arrives with a screen: {banner, interstitial, music, stars}. The music plays on the
// first visit of a run; a screen with music shows its interstitial on the later visits.
struct Arrival {
    bool banner;
    Interstitial interstitial;
    std::string_view music;
    bool stars;
};

template <class View>
void screen(CURRENTSCENE value, const char* name, Arrival arrival, BarButtons bar) {
    ScreenDescriptor line;
    line.value = static_cast<int>(value);
    line.name = name;
    line.banner = arrival.banner;
    line.interstitial = arrival.interstitial;
    line.music = std::string(arrival.music);
    line.screenStar = arrival.stars;
    line.bar = bar;
    line.factory = [] { return View::create(); };
    LumoScreenManager::getInstance()->addScreen(std::move(line));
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
    using S = CURRENTSCENE;
    // class, value, name, {banner, interstitial, music, stars}, bar
    constexpr std::string_view kNoMusic;
    constexpr std::string_view kHomeMusic = assets::kBackgroundMusic;
    screen<LogoView>(S::Logo, "logo", {false, kNone, kNoMusic, false}, kNoBar);
    screen<HomeView>(S::Home, "home", {true, kChartBoost, kHomeMusic, true}, kNoBar);
    screen<MapView>(S::Map, "map", {true, kNone, kNoMusic, false}, kNoNextNoMap);
    screen<MaskView>(S::Mask, "girl-spa", {true, kChartBoost, kNoMusic, false}, kWholeBar);
    screen<MakeUpView>(S::MakeUp, "girl-makeup", {true, kAdMob, kNoMusic, false}, kWholeBar);
    screen<DressUpView>(S::DressUp, "girl-dressup", {true, kChartBoost, kNoMusic, false},
                        kWholeBar);
    screen<PrinceMaskView>(S::PrinceMask, "prince-spa", {true, kChartBoost, kNoMusic, false},
                           kWholeBar);
    screen<PrinceMakeUpView>(S::PrinceMakeUp, "prince-makeup", {true, kAdMob, kNoMusic, false},
                             kWholeBar);
    screen<PrinceDressUpView>(S::PrinceDressUp, "prince-dressup",
                              {true, kChartBoost, kNoMusic, false}, kWholeBar);
    screen<ShowView>(S::Show, "show", {true, kChartBoost, kNoMusic, false}, kNoNext);
    screen<TrophyView>(S::Trophy, "trophies", {true, kChartBoost, kNoMusic, true}, kWholeBar);
    view<LoadingView>(views::kLoadingView);
    view<SelectGameView>(views::kSelectGameView);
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
