#pragma once
// Files the shell's pack already holds for screens whose code has no asset table yet. When
// such a screen lands, move its lines into that screen's <Screen>Assets.h (the verifier finds
// every table file by itself).
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kPendingFiles[] = {
    "clear.png",          // the clear icon that leads every item list
    "sanhua.plist",       // the show screen's celebration
    "dragonbone/beijing{1..5}/beijing{1..5}.json",
    "dragonbone/beijing{1..5}/texture.json",
};

inline constexpr ScreenNeeds kPendingNeeds{"(screens without a table yet)", kPendingFiles};

}  // namespace lumo::assets
