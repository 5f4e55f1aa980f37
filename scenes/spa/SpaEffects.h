#pragma once
// What spa tools do to the layers of a character, shared by the girl's and the prince's
// trays. Every test goes through the view's hit tests, so hidden layers, layers at opacity
// 0 and layers under a hidden parent are never touched. Points are window pixels.
//
// Each helper runs once per move of a dragged tool and only starts engine actions.

#include <string>

#include "app/LumoBaseView.h"

namespace engine {
class Sprite;
}

namespace lumo::spa {

inline constexpr int kFadeStep = 10;         // opacity per move
inline constexpr float kFadeTime = 0.5f;     // seconds of every appear / go away
inline constexpr float kDropFall = 100.f;    // design units a falling drop runs down
inline constexpr float kDropFallTime = 1.0f;
inline constexpr float kFoamReach = 100.f;   // side of the square a spray bursts foam in
inline constexpr int kMovesPerBubble = 3;    // foam: at most one bubble per three moves

// A tool's working point: the finger moved by fractions (-a, b) of the dragged copy's
// scaled size; (0.5, 0) is the copy's left edge at finger height.
engine::Vec2 toolTip(const engine::Sprite* copy, engine::Vec2 finger, float a, float b);

// Opacity up by 10 (to 255 from above 244) where `node` lies under `point`.
void fadeInStep(const LumoBaseView& view, engine::Node* node, engine::Vec2 point);
// Opacity down by 10 (to 0 from 10 or less) where `node` lies under `point`.
void fadeOutStep(const LumoBaseView& view, engine::Node* node, engine::Vec2 point);

// Wetting: every child of `container` under the point that is still invisible (opacity at
// most 1) appears at a scale of 0.5, 0.6 or 0.7 and fades in; a child named `drippingName`
// also gets a drop that runs down from it for ever.
void wet(const LumoBaseView& view, engine::Node* container, engine::Vec2 point,
         const std::string& drippingName, const std::string& dropPicture);
// Drying: every child of `container` at 255 that passes `hit` fades back to invisible
// (opacity 254 at once, 1 after 0.5 s); its falling drops go.
template <class Hit>
void dry(engine::Node* container, Hit&& hit);
void dryChild(engine::Node* child);
// Every child of `container` back to invisible at once, its falling drops gone.
void clearWet(engine::Node* container);

// Bubbles (children of `foam` not named `areaName`) within the foam reach of the point
// lose their sparkles, shrink to nothing and go.
void burstFoam(const LumoBaseView& view, engine::Node* foam, engine::Vec2 point,
               const std::string& areaName);
// A bubble of `picture` on the first foam area (a child named `areaName`) under the point,
// growing from nothing to 0.7..1.1 in 0.5 s, with `sound`; one bubble in three carries the
// particle system `particles`. False when no area lies under the point.
bool addFoam(LumoBaseView& view, engine::Node* foam, engine::Vec2 point,
             const std::string& areaName, const std::string& picture,
             const std::string& particles, const std::string& sound);
// Every bubble shrinks to nothing and goes; the foam areas stay.
void clearFoam(engine::Node* foam, const std::string& areaName);

// Fades the node to 0 in 0.5 s, then hides it; false (and nothing new) if it is already
// going.
bool takeAway(engine::Node* node);

template <class Hit>
void dry(engine::Node* container, Hit&& hit) {
    if (!container)
        return;
    for (engine::Node* child : container->getChildren()) {
        if (child->getOpacity() == 255 && hit(child))
            dryChild(child);
    }
}

}  // namespace lumo::spa
