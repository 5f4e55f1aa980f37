#pragma once
// How screens, pop-ups and panels plug into the app shell without the shell knowing their
// classes. The screen manager holds the screens by value (LumoScreenManager::
// setScreenFactory); every other view the shell or the managers raise is asked for by name
// from engine::ViewRegistry. Both tables are filled by installGameViews(), which lives in
// the game's top folder (game/GameViews.cpp), above every screen folder: a new screen adds
// its own folder and one line there. See docs/screens.md.

#include "engine/scene/ViewRegistry.h"

namespace lumo {

// Fills the screen table and the view registry with every view of the game. Defined in
// game/GameViews.cpp; the screen manager calls it when it is first made and after every
// start over (so tests begin from the real table and may replace entries with stand-ins).
void installGameViews();

// Put a pop-up on its layer and hand it back; null (and nothing shown) when the view or the
// layer is missing. For the factories of pop-ups that show themselves (state/PopupViews.h).
engine::Node* showOnEffectLayer(engine::Node* view);
engine::Node* showOnUiLayer(engine::Node* view, int z);

// The views the shell and the game's panels ask for by name. Each factory builds an
// autoreleased, initialised view (or null) and does not add it anywhere: the asker does.
namespace views {
// The picture over the screen while screens change (effect layer, the shell adds it).
inline constexpr engine::ViewName<> kLoadingView{"LoadingView"};
// The panels the button bar opens on the UI layer.
inline constexpr engine::ViewName<> kCollectionView{"CollectionView"};
inline constexpr engine::ViewName<> kPrintScreenView{"PrintScreenView"};
// The mini-game selection panel (opened from the map's coin widget and the store dialogs),
// and the three games by number: 1 whack-a-mole, 2 catch the fruit, 3 bottles.
inline constexpr engine::ViewName<> kSelectGameView{"SelectGameView"};
inline constexpr engine::ViewName<int> kMiniGame{"MiniGame"};
// A view asked for from another folder gets its name here (or, for the managers of
// state/, in state/PopupViews.h), declared with the arguments its factory takes.
}  // namespace views

}  // namespace lumo
