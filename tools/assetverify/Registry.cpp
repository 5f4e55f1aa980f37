/*
 * Gathers the asset tables of the included headers into one fixed list that main hands to
 * verifyPackage.
 */
#include "tools/assetverify/Registry.h"

#include "app/ButtonLayerAssets.h"
#include "app/EffectLayerAssets.h"
#include "app/ShellAssets.h"
#include "minigames/MiniGameViewAssets.h"
#include "screens/HomeViewAssets.h"
#include "screens/LogoViewAssets.h"
#include "screens/MapViewAssets.h"
#include "screens/YinSiZhengCeAssets.h"
#include "tools/assetverify/PendingAssets.h"

namespace assetverify {

namespace {
// Dropping an entry leaves its files unchecked, and those no other table reaches count as extra.
constexpr const lumo::assets::ScreenNeeds* kScreens[] = {
    &lumo::assets::kShellNeeds,        &lumo::assets::kButtonLayerNeeds,
    &lumo::assets::kEffectLayerNeeds,  &lumo::assets::kLogoViewNeeds,
    &lumo::assets::kHomeViewNeeds,     &lumo::assets::kMapViewNeeds,
    &lumo::assets::kYinSiZhengCeNeeds, &lumo::assets::kMiniGameViewNeeds,
    &lumo::assets::kPendingNeeds,
};
}  // namespace

// The span views a static array, so it stays valid for the whole run; its size, 9 with the pending
// table, is what main prints on success.
std::span<const lumo::assets::ScreenNeeds* const> allScreens() {
    return kScreens;
}

}  // namespace assetverify
