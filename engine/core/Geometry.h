/*
 * Small value types for 2D math, zero by default. A Rect stores one corner and its size, and works
 * out its far edges and centre from them on each request. Its hit tests and union compare those
 * edges, so they rely on width and height not being negative.
 */
#pragma once
// Points, sizes and rectangles in whatever space the caller says; the engine's window
// space is pixels with the origin at the bottom left and y upwards.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor is not checked; with IEEE floats it gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison, member by member: values that differ only by rounding are unequal, and a
    // NaN is unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    // hypot avoids the overflow or underflow that squaring very large or very small components
    // could cause.
    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
    [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;  // the bottom-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width / 2; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height / 2; }
    [[nodiscard]] constexpr Vec2 center() const { return {midX(), midY()}; }

    // Edges count as inside.
    [[nodiscard]] constexpr bool containsPoint(Vec2 p) const {
        // Two rectangles that share an edge both contain a point on it. A zero-size rectangle
        // contains exactly its origin, and a negative width or height makes the range empty, so
        // nothing matches.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as intersecting.
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. Rect(0, 0, 10, 10) and Rect(10, 0, 5, 5)
        // intersect, since 10 < 10 is false.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    [[nodiscard]] Rect unionWith(const Rect& r) const {
        // Covers any gap between the two as well: Rect(0, 0, 2, 2) with Rect(5, 5, 1, 1) gives
        // Rect(0, 0, 6, 6). An empty rectangle still counts as a point, so starting a running
        // union from a default Rect pulls in (0, 0).
        float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine
