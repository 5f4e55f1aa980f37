#pragma once
// The three spot tools of the spa screens, on a container of blemishes: spots, the pus
// each spot hides and the red mark it leaves, named by the character's layout and paired
// by tag. The pen presses a spot away and brings its pus up, the swab wipes up pus whose
// spot is gone, the disinfectant takes away a red mark once its spot and pus are gone.
// Each works in a square of 50 units around the point (window pixels), once per move.

#include <functional>
#include <string>

#include "app/LumoBaseView.h"

namespace lumo::spa {

inline constexpr float kSpotReach = 50.f;

struct Blemishes {
    engine::Node* container = nullptr;
    std::string spot;  // name of the spots (and of the container, as laid out)
    std::string pus;
    std::string mark;
};

// Every spot under the point goes, with `sound`; its pus comes up (from a y scale of 0
// to 1 in 0.5 s). `beforePus` runs just before each pus comes up.
void pressSpots(LumoBaseView& view, const Blemishes& b, engine::Vec2 point,
                const std::string& sound, const std::function<void()>& beforePus = {});
// Every pus under the point whose spot has gone fades away, with `sound`.
void swabPus(LumoBaseView& view, const Blemishes& b, engine::Vec2 point, const std::string& sound);
// Every red mark under the point whose spots and pus have all gone fades away, with `sound`.
void disinfectMarks(LumoBaseView& view, const Blemishes& b, engine::Vec2 point,
                    const std::string& sound);

}  // namespace lumo::spa
