#pragma once
// Package files of the balloons that end a treatment step.
#include <string>
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kStepEndCheer = "hecai.mp3";
inline constexpr std::string_view kStepEndBalloons = "stepend/qiu{1..4}.png";

// Balloon k, 1 to 4.
inline std::string balloonPicture(int k) {
    return "stepend/qiu" + std::to_string(k) + ".png";
}

inline constexpr std::string_view kStepEndFiles[] = {kStepEndCheer, kStepEndBalloons};

inline constexpr ScreenNeeds kStepEndNeeds{"StepEndView", kStepEndFiles};

}  // namespace lumo::assets
