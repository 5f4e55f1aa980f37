#pragma once
// Skeletal animations (DragonBones skeleton + texture atlas) fitted to the window like the
// layouts. An armature's origin is its centre.

#include <string>

#include "app/LumoBaseView.h"

namespace engine {
class ArmatureDisplay;
}

namespace lumo {

// A view holding one armature display; its skeleton data is its own copy.
class DragonBonesView : public LumoBaseView {
public:
    static DragonBonesView* create();

    // Loads the files and plays the first animation of the first armature with the play
    // count the data defines. A skeleton that cannot be loaded leaves the view empty.
    void addDragonBonesAnimate(const std::string& skeleton, const std::string& atlas);
    // The armature shown; null while the view is empty.
    [[nodiscard]] engine::ArmatureDisplay* getArmatureDisplay() const { return armature_; }

    [[nodiscard]] const char* typeName() const override { return "DragonBonesView"; }

protected:
    DragonBonesView() = default;

private:
    engine::ArmatureDisplay* armature_ = nullptr;  // a child
};

class LumoDragonBonesManager {
public:
    // The animation, scaled (768-wide scale functions) and placed: Centre at the window
    // centre, Top in the upper half, Bottom in the lower half, any other at the origin.
    static DragonBonesView* getActionNodeFromDragonBones(const std::string& skeleton,
                                                         const std::string& atlas, ALIGNTYPE align,
                                                         SCALETYPE scale);
    static DragonBonesView* getActionNodeFromDragonBones(const std::string& skeleton,
                                                         const std::string& atlas, int align,
                                                         int scale) {
        return getActionNodeFromDragonBones(skeleton, atlas, static_cast<ALIGNTYPE>(align),
                                            static_cast<SCALETYPE>(scale));
    }
};

}  // namespace lumo
