// The gallery's states beyond the view table, opened on the real game (the lumo_game
// library) the way a player reaches them.
#include "host/common/GameGallery.h"

#include <functional>
#include <optional>

#include "app/LumoButtonLayer.h"
#include "engine/ui/MenuItem.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "app/GameViews.h"
#include "economy/LockView.h"
#include "locks/LumoLockManager.h"
#include "bridge/LumoSDKManager.h"
#include "economy/MiniStoreView.h"
#include "economy/StoreDialogs.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/LumoListIconView.h"
#include "host/common/NodeQuery.h"
#include "minigames/CoinGameView.h"
#include "minigames/DaDiShuView.h"
#include "minigames/JieShuiGuoView.h"
#include "minigames/RongPingZiView.h"
#include "scenes/dressup/DressUpView.h"
#include "scenes/makeup/MakeUpView.h"
#include "scenes/spa/MaskToolView.h"
#include "scenes/spa/StepEndView.h"
#include "screens/CollectionView.h"
#include "state/CollectionManager.h"
#include "state/LumoData.h"
#include "state/MapManager.h"
#include "state/TrophyManager.h"

namespace lumo::host {
namespace {

// The prince's spa: its step gate, and the girl's make-up, whose tray has locked tools.
constexpr CURRENTSCENE kGatedScreen = CURRENTSCENE::PrinceMask;
constexpr CURRENTSCENE kLockedItemsScreen = CURRENTSCENE::MakeUp;
// The gate's panel has come in (1.3 s unseen, 1.0 s to the panel, its last part popping
// 0.9 s later for 0.5 s), with a little to spare.
constexpr float kGateSettleSeconds = 4.0f;
// A coin game is played a moment before it is paused or ends, then its panel settles.
constexpr float kCoinGamePlaySeconds = 1.5f;
// The album's found cards, and the one tapped to zoom.
constexpr int kFoundCards[] = {1, 6, 11};
constexpr int kZoomedCard = 6;
// The logo stays 0.5 s before the change to the home screen begins: it is caught before.
constexpr float kLogoSettleSeconds = 0.25f;
// The trophy pop-up celebrates this trophy (its trophy has grown in and pulses by then).
constexpr int kCelebratedTrophy = 1;
// The first four balloons halfway up, the second four just setting off.
constexpr float kStepEndSettleSeconds = 1.2f;
constexpr float kCoinGameSettleSeconds = kCoinGamePlaySeconds + 1.5f;
// A tray's category tapped once its pages have slid in; its list has come in after that.
constexpr float kTraySettleSeconds = 1.0f;
constexpr float kListSettleSeconds = kTraySettleSeconds + 1.5f;

// The finger goes down and up on the node's middle, in the same frame.
bool tapNode(const engine::Node* node) {
    if (!node || !isShown(node))
        return false;
    const engine::Rect b = windowBounds(node);
    const engine::Vec2 at = b.center();
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    input.touchBegan(at);
    input.touchEnded(at);
    return true;
}

// The first shown node of that name (and tag) under `root` (the running scene when null).
engine::Node* findShown(const std::string& name, engine::Node* root = nullptr,
                        std::optional<int> tag = std::nullopt) {
    if (!root)
        root = engine::Director::getInstance()->getRunningScene();
    if (!root)
        return nullptr;
    for (engine::Node* n : findNodes(root, {PathStep{name, tag}})) {
        if (isShown(n))
            return n;
    }
    return nullptr;
}

template <class View>
View* frontView() {
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (!ui)
        return nullptr;
    View* found = nullptr;
    for (engine::Node* c : ui->getChildren()) {
        if (auto* v = dynamic_cast<View*>(c))
            found = v;
    }
    return found;
}

// The first view of that class in the running scene.
template <class View>
View* findView() {
    std::vector<engine::Node*> stack;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        stack.push_back(scene);
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (auto* v = dynamic_cast<View*>(n))
            return v;
        for (engine::Node* c : n->getChildren())
            stack.push_back(c);
    }
    return nullptr;
}

void goTo(CURRENTSCENE screen) {
    LumoScreenManager::getInstance()->changeScene(screen, false);
}

// A child touches the first locked item on the make-up screen: with `videoReady` the host
// has a rewarded video to play for it, otherwise the item is offered for coins.
bool touchLockedItem(bool videoReady) {
    goTo(kLockedItemsScreen);
    if (videoReady)
        LumoSDKManager::onRewardVideoSuccess();
    LumoLockManager* locks = LumoLockManager::getInstance();
    for (LockView* badge : locks->getBadges()) {
        engine::Node* item = badge->getParent();
        if (!item || !item->isRunning())
            continue;
        if (auto* icon = dynamic_cast<LumoListIconView*>(item))
            locks->onClickIconLock(icon);
        else
            locks->onClickNodeLock(item);
        return true;
    }
    return false;
}

// The item's buy dialog with `coins` in the purse, and its buy button pressed.
bool pressBuy(int coins) {
    LumoData::getInstance()->setCoinNum(coins);
    if (!touchLockedItem(false))
        return false;
    BuyView* buy = frontView<BuyView>();
    return buy && tapNode(buy->getButton("buy"));
}

// The map with cards found (not stored), and the button bar's collect button pressed (the
// bar's buttons are still flying to their places, so its handler is called).
CollectionView* openAlbum() {
    goTo(CURRENTSCENE::Map);
    for (CollectRecord& card : CollectionManager::getInstance()->records()) {
        for (int id : kFoundCards)
            card.open = card.open || card.id == id;
    }
    LumoButtonLayer* bar = LumoButtonLayer::getInstance();
    if (!bar || !bar->getCollectButton())
        return nullptr;
    bar->onCollect(bar->getCollectButton());
    return frontView<CollectionView>();
}

// The coin game `number` started from the selection panel; after a moment of play (its
// pieces on the board), `then` runs on it.
bool playCoinGame(int number, std::function<void(CoinGameView*)> then) {
    goTo(CURRENTSCENE::Map);
    engine::Node* view = engine::ViewRegistry::make(views::kMiniGame, number);
    auto* game = dynamic_cast<CoinGameView*>(view);
    LumoUiLayer* ui = LumoUiLayer::getInstance();
    if (!game || !ui)
        return false;
    ui->addHideBannerUI(game);
    game->runAction(engine::Sequence::create({
        engine::DelayTime::create(kCoinGamePlaySeconds),
        engine::CallFunc::create([game, then] { then(game); }),
    }));
    return true;
}

// The game ends as a bomb or the clock would end it.
void endCoinGame(CoinGameView* game) {
    if (auto* moles = dynamic_cast<DaDiShuView*>(game))
        moles->onGameOver();
    else if (auto* fruit = dynamic_cast<JieShuiGuoView*>(game))
        fruit->onGameOver();
    else if (auto* bottles = dynamic_cast<RongPingZiWorldView*>(game))
        bottles->onGameOver();
}

struct State {
    GameGalleryState state;
    std::function<bool()> open;
};

const std::vector<State>& states() {
    static const std::vector<State> all = [] {
        std::vector<State> s = {
            // The logo screen while the logo shows (in place of the table's entry, which
            // would catch the loading picture of the change to the home screen).
            {{"screen-01-logo", kLogoSettleSeconds},
             [] {
                 goTo(CURRENTSCENE::Logo);
                 return true;
             }},
            // The trophy pop-up over the map as a step's trophy is won: the table's entry
            // would show it with no trophy just won, its banner alone.
            {{"view-TrophyOpenView"},
             [] {
                 goTo(CURRENTSCENE::Map);
                 TrophyManager* trophies = TrophyManager::getInstance();
                 trophies->onOpenTrophy(kCelebratedTrophy);
                 return trophies->getIsNewOpenTrophy();
             }},
            // The prince's spa before its step is paid: the padlock and the store panel.
            {{"dialog-step-gate", kGateSettleSeconds},
             [] {
                 for (MapRecord& r : MapManager::getInstance()->records()) {
                     if (const StepGate* gate = MiniStoreView::gateOf(static_cast<int>(kGatedScreen));
                         gate && r.id == gate->mapStep)
                         r.buyOpen = false;
                 }
                 goTo(kGatedScreen);
                 return LumoData::getInstance()->getRewardVideoStepView() != nullptr;
             }},
            // A locked item touched with no video ready: offered for coins.
            {{"dialog-buy-item"}, [] { return touchLockedItem(false); }},
            // Its buy button with enough coins: "are you sure?".
            {{"dialog-buy-confirm"}, [] { return pressBuy(LumoLockManager::kPrice); }},
            // Its buy button with an empty purse.
            {{"dialog-not-enough-coins"}, [] { return pressBuy(0); }},
            // A locked item touched while a video is ready: the video plays for it.
            {{"dialog-video-playing"}, [] { return touchLockedItem(true); }},
            // The store's "watch a video" with none to show.
            {{"dialog-no-video"},
             [] {
                 goTo(CURRENTSCENE::Map);
                 LumoLockManager::getInstance()->onClickNodeLock(nullptr);
                 return frontView<VideoFailView>() != nullptr;
             }},
            // The girl's spa done: the balloons rise over it and the next button sparkles,
            // as her tray shows it when the last tool has been used.
            {{"popup-step-end", kStepEndSettleSeconds},
             [] {
                 goTo(CURRENTSCENE::Mask);
                 auto* tray = findView<MaskToolView>();
                 LumoButtonLayer* bar = LumoButtonLayer::getInstance();
                 if (!tray || !bar)
                     return false;
                 tray->addChild(StepEndView::create());
                 bar->onNextVisible(true);
                 return true;
             }},
            // The album opened from the button bar with three cards found.
            {{"view-CollectionView-cards-found"}, [] { return openAlbum() != nullptr; }},
            // ... and the first of them tapped: it comes to the middle over a dimmed page.
            {{"view-CollectionView-card-zoomed"},
             [] {
                 CollectionView* album = openAlbum();
                 return album && tapNode(findShown("card", album, kZoomedCard));
             }},
            // The girl's dress-up with her hair tapped in the tray: the tool raised and the
            // hair list beside it.
            {{"panel-dressup-list", kListSettleSeconds},
             [] {
                 goTo(CURRENTSCENE::DressUp);
                 auto* screen = findView<DressUpView>();
                 if (!screen)
                     return false;
                 screen->runAction(engine::Sequence::create({
                     engine::DelayTime::create(kTraySettleSeconds),
                     engine::CallFunc::create([] { tapNode(findShown("toufa")); }),
                 }));
                 return true;
             }},
            // The girl's make-up with the eye-colour list open.
            {{"panel-makeup-list", kListSettleSeconds},
             [] {
                 goTo(CURRENTSCENE::MakeUp);
                 auto* screen = findView<MakeUpView>();
                 if (!screen)
                     return false;
                 screen->onAddList(MAKE_UP_LIST::YanJing);
                 return true;
             }},
            // The settings button tapped on the map: the fanned-out panel.
            {{"panel-settings-open"},
             [] {
                 goTo(CURRENTSCENE::Map);
                 return tapNode(findShown("mainbtn_set_on"));
             }},
        };
        // Each coin game paused, and over.
        for (int game = 1; game <= 3; ++game) {
            const std::string name = "view-MiniGame-" + std::to_string(game);
            s.push_back({{name + "-paused", kCoinGameSettleSeconds}, [game] {
                             return playCoinGame(game, [](CoinGameView* g) { g->onPause(); });
                         }});
            s.push_back({{name + "-game-over", kCoinGameSettleSeconds},
                         [game] { return playCoinGame(game, endCoinGame); }});
        }
        return s;
    }();
    return all;
}

}  // namespace

const std::vector<GameGalleryState>& gameGalleryStates() {
    static const std::vector<GameGalleryState> names = [] {
        std::vector<GameGalleryState> n;
        for (const State& s : states())
            n.push_back(s.state);
        return n;
    }();
    return names;
}

bool openGameGalleryState(const std::string& name) {
    for (const State& s : states()) {
        if (s.state.name == name)
            return s.open();
    }
    return false;
}

}  // namespace lumo::host
