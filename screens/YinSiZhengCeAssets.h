#pragma once
// Layouts and nodes of the privacy-notice button (portrait and landscape variants).
#include <string_view>

#include "app/AssetTable.h"

namespace lumo::assets {

inline constexpr std::string_view kPrivacyPortraitLayout = "yinsizhengce/yinsizhengce_shuping.csb";
inline constexpr std::string_view kPrivacyLandscapeLayout =
    "yinsizhengce/yinsizhengce_hengping.csb";
inline constexpr std::string_view kPrivacyNode = "yinsizhengce";
inline constexpr int kPrivacyShownTag = 1;  // the child that is shown and pulses

inline constexpr NodeNeed kPrivacyNodes[] = {{kPrivacyNode}, {"yinsizhengce/*", kPrivacyShownTag}};

inline constexpr LayoutNeed kYinSiZhengCeLayouts[] = {
    {kPrivacyPortraitLayout, kPrivacyNodes},
    {kPrivacyLandscapeLayout, kPrivacyNodes},
};

inline constexpr ScreenNeeds kYinSiZhengCeNeeds{"YinSiZhengCe", {}, kYinSiZhengCeLayouts};

}  // namespace lumo::assets
