#pragma once
// A fading trail behind a moving point: move the node (setPosition) and it leaves a
// ribbon of its texture, stroke pixels wide, that fades out over the fade time. Points are
// kept in the parent's space, so the trail stays where it was drawn while the node moves on.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class MotionStreak : public Node {
public:
    // fade: seconds a point lives; minSeg: the distance (parent units) the node must move
    // before a new point is added; stroke: the ribbon's width. A texture that cannot be
    // loaded gives a plain ribbon of the colour.
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture* texture);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;
    // Forgets the trail.
    void reset();

    [[nodiscard]] size_t pointCount() const { return points_.size(); }
    [[nodiscard]] const char* typeName() const override { return "MotionStreak"; }

protected:
    MotionStreak() = default;
    ~MotionStreak() override;

private:
    struct Point {
        Vec2 at;    // parent space
        float age;  // seconds
    };

    RefPtr<Texture> texture_;
    std::vector<Point> points_;  // oldest first
    float fade_ = 1.f;
    float minSeg_ = 1.f;
    float stroke_ = 10.f;
};

}  // namespace engine
