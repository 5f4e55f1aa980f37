#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include "engine/core/Geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise positive as seen on screen (y up), as node rotations are.
    static AffineTransform rotationClockwise(float degrees);

    [[nodiscard]] Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Applies only the linear part (for vectors, not points).
    [[nodiscard]] Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned bounding box of the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;

    // (this * other)(p) == this(other(p)): other first, then this.
    [[nodiscard]] AffineTransform operator*(const AffineTransform& other) const;
    [[nodiscard]] AffineTransform inverted() const;
    [[nodiscard]] float determinant() const { return a * d - b * c; }
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
