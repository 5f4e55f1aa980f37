#pragma once
// Scales from the 768 x 1024 design frame (680 x 1024 for panels and mini-games) to the
// window. Every function reads the window size at every call; none caches anything. The
// screen manager inherits them, so they are called as LumoScreenManager::getScreenBigScale().

namespace engine {
class Node;
}

namespace lumo {

class LumoScreenScale {
public:
    // max / min of W / 768 and H / 1024: the design frame covers / fits in the window.
    static float getScreenBigScale();
    static float getScreenSmallScale();
    static float getScreenBigScale680_1024();
    static float getScreenSmallScale680_1024();
    static float getScreenFullScaleX();
    static float getScreenFullScaleX680_1024();
    static float getScreenFullScaleY();
    static float getScreenFullScaleY680_1024();
    // Total scale of a node on screen: the product of its own and its ancestors' scales.
    static float getScreenNodeScaleX(const engine::Node* node);
    static float getScreenNodeScaleY(const engine::Node* node);
    // False if an ancestor is hidden; the node's own visibility is not looked at.
    static bool getScreenNodeVisible(const engine::Node* node);
    // A tall phone screen: height / width at least 1.5.
    static bool getOffsetMoveUp();
};

}  // namespace lumo
