/*
 * Builds the function that places a paint tool's brush at an offset from the finger that grows
 * with the copy.
 */
#include "framework/ToolDef.h"

#include "engine/scene/Sprite.h"

namespace lumo {

ToolPaint::Tip ToolPaint::tipAt(float fx, float fy) {
    return [fx, fy](const engine::Sprite& copy, engine::Vec2 finger) {
        const engine::Size size = copy.getContentSize();
        const float s = copy.getScale();
        return engine::Vec2(finger.x + fx * size.width * s, finger.y + fy * size.height * s);
    };
}

}  // namespace lumo
