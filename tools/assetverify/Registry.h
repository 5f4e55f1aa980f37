#pragma once
// Every screen's asset table, in one list the verifier walks. The build writes the list from
// every *Assets.h of the tree (Registry.cmake): a new screen's table file is all it takes.
#include <span>

#include "app/AssetTable.h"

namespace assetverify {

std::span<const lumo::assets::ScreenNeeds* const> allScreens();

}  // namespace assetverify
