#pragma once
// The padlock badge of a locked item: an empty sprite named "lock_ad_buy" holding one
// picture named "lock", the video picture while the host has a rewarded video ready and
// the coin picture otherwise. Owned by the icon or tool node it sits on; registered with
// the lock manager while it is on stage, so badges can follow the video readiness.

#include "engine/scene/Sprite.h"

namespace lumo {

class LockView : public engine::Sprite {
public:
    static constexpr const char* kBadgeName = "lock_ad_buy";
    static constexpr const char* kPictureNode = "lock";

    static LockView* create();

    // Adds the picture that fits the video readiness of now and names the badge.
    void addLockPng();
    // Puts the fitting picture in place of the current one.
    void changeLockPng();

    void onEnter() override;
    void onExit() override;
    [[nodiscard]] const char* typeName() const override { return "LockView"; }

protected:
    LockView() = default;
};

}  // namespace lumo
