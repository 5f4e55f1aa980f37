#pragma once
// The girl's make-up as tables: her lists (eye colour, four brow pencils, eye shadow,
// eyeliner, four lash brushes, hair), what each writes and which tool paints it, and her
// ten-page tray with its skin products and the blushers and lipsticks, whose colour is
// their own tag.

#include <span>

#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpRows.h"

namespace lumo {

// Which list shows; 1 hides the list.
enum class MAKE_UP_LIST : int {
    None = 1,
    YanJing = 2,
    MeiMao1 = 3,
    MeiMao2 = 4,
    MeiMao3 = 5,
    MeiMao4 = 6,
    YanYing = 7,
    YanXian = 8,
    JieMao1 = 9,
    JieMao2 = 10,
    JieMao3 = 11,
    JieMao4 = 12,
    TouFa = 13,
};

// A list value is its number.
constexpr bool operator==(MAKE_UP_LIST list, int value) {
    return static_cast<int>(list) == value;
}

inline constexpr int kMakeUpPages = 10;

// The foundation and the primer, the same on the prince's tray (his cream differs).
inline constexpr MakeUpSkin kMakeUpFoundation{"fendiping", "fendi",
                                              assets::kMakeUpFoundationParticles, {0.3f, 0.73f},
                                              40.f};
inline constexpr MakeUpSkin kMakeUpPrimer{"geliping", "geli", assets::kMakeUpPrimerParticles,
                                          {0.5f, 0.5f}, std::nullopt};

std::span<const MakeUpRow> girlMakeUpRows();
const MakeUpTray& girlMakeUpTray();

}  // namespace lumo
