/*
 * Turns the window size into factors that cover or fit a design frame, and climbs parent chains
 * for a node's total scale and visibility. The window factors start from frame(), so a result kept
 * across a resize goes stale.
 */
#include "app/LumoScreenScale.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace lumo {

namespace {

engine::Size frame() {
    return engine::Director::getInstance()->getFrameSize();
}

// The larger / smaller of the two ratios, x preferred only when strictly greater (big) or
// strictly smaller (small).
float bigOf(float x, float y) {
    return x > y ? x : y;
}
float smallOf(float x, float y) {
    return x > y ? y : x;
}

}  // namespace

float LumoScreenScale::getScreenBigScale() {
    // A 540 x 960 window gives 0.703 and 0.9375: this returns 0.9375, the small scale 0.703.
    return bigOf(frame().width / 768.0f, frame().height / 1024.0f);
}
float LumoScreenScale::getScreenSmallScale() {
    return smallOf(frame().width / 768.0f, frame().height / 1024.0f);
}
float LumoScreenScale::getScreenBigScale680_1024() {
    return bigOf(frame().width / 680.0f, frame().height / 1024.0f);
}
float LumoScreenScale::getScreenSmallScale680_1024() {
    return smallOf(frame().width / 680.0f, frame().height / 1024.0f);
}
float LumoScreenScale::getScreenFullScaleX() {
    return frame().width / 768.0f;
}
float LumoScreenScale::getScreenFullScaleX680_1024() {
    return frame().width / 680.0f;
}
float LumoScreenScale::getScreenFullScaleY() {
    return frame().height * (1.0f / 1024.0f);
}
float LumoScreenScale::getScreenFullScaleY680_1024() {
    // Both design frames are 1024 high, so only X differs.
    return getScreenFullScaleY();
}

float LumoScreenScale::getScreenNodeScaleX(const engine::Node* node) {
    float s = 1;
    // Starts at the node itself; null leaves the product at 1.
    for (const engine::Node* n = node; n; n = n->getParent())
        s *= n->getScaleX();
    return s;
}

float LumoScreenScale::getScreenNodeScaleY(const engine::Node* node) {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent())
        s *= n->getScaleY();
    return s;
}

bool LumoScreenScale::getScreenNodeVisible(const engine::Node* node) {
    if (!node)
        return false;
    const engine::Node* parent = node->getParent();
    // A node without a parent counts as visible, even if hidden itself.
    return !parent || parent->isVisibleOnStage();
}

bool LumoScreenScale::getOffsetMoveUp() {
    const engine::Size f = frame();
    // The width test guards the division; 540 x 960 gives 1.78 and passes, 768 x 1024 gives 1.33
    // and fails.
    return f.width > 0 && f.height / f.width >= 1.5f;
}

}  // namespace lumo
