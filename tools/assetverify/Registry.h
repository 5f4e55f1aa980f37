#pragma once
// Every screen's asset table, in one list the verifier walks. A new screen adds one line in
// Registry.cpp.
#include <span>

#include "app/AssetTable.h"

namespace assetverify {

std::span<const lumo::assets::ScreenNeeds* const> allScreens();

}  // namespace assetverify
