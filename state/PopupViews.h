#pragma once
// The pop-ups the progress managers raise, asked for by name (engine::ViewRegistry): the
// managers know no view class and no layer. Their factories (game/GameViews.cpp) build the
// pop-up AND show it where it belongs, and return it; null when nothing was shown.

#include "engine/scene/ViewRegistry.h"

namespace lumo::views {

// A trophy just won (TrophyManager::getIsNewOpenTrophy): shown on the effect layer.
inline constexpr engine::ViewName<> kTrophyOpenView{"TrophyOpenView"};
// A card just found (CollectionManager::onOpenCollect), by card id: shown on the UI layer
// at z-order 100.
inline constexpr engine::ViewName<int> kCollectCardView{"CollectCardView"};

}  // namespace lumo::views
