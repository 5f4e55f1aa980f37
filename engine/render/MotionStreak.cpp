/*
 * Records where the node has been and draws that path as a chain of stretched rectangles between
 * neighbouring points. Each update ages the points, drops the expired ones and adds the current
 * position if the node has moved far enough; draw only reads the list. New points join at the back
 * with age 0 and all age equally, which keeps the oldest first. onEnter schedules the updates that
 * drive this.
 */
#include "engine/render/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    return create(
        fade, minSeg, stroke, color,
        textureFile.empty() ? nullptr : TextureCache::getInstance().addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   Texture* texture) {
    auto* s = finishCreate(new (std::nothrow) MotionStreak());
    if (!s)
        return nullptr;
    // Kept above zero because draw divides by it.
    s->fade_ = std::max(fade, 1e-3f);
    s->minSeg_ = std::max(minSeg, 0.f);
    s->stroke_ = std::max(stroke, 0.f);
    s->setColor(color);
    s->texture_ = texture;
    return s;
}

MotionStreak::~MotionStreak() = default;

void MotionStreak::onEnter() {
    Node::onEnter();
    // The trail starts where the streak is placed.
    if (points_.empty())
        points_.push_back({getPosition(), 0.f});
    scheduleUpdate();
}

void MotionStreak::reset() {
    points_.clear();
}

void MotionStreak::update(float dt) {
    for (Point& p : points_)
        p.age += dt;
    std::erase_if(points_, [this](const Point& p) { return p.age >= fade_; });
    const Vec2 at = getPosition();
    // With minSeg 5, a move of 3 adds nothing and a move of 5 adds a point. The small floor stops
    // a resting node with minSeg 0 from adding a point per update.
    if (points_.empty() || points_.back().at.distance(at) >= std::max(minSeg_, 1e-3f)) {
        points_.push_back({at, 0.f});
    }
}

void MotionStreak::draw(Renderer& renderer, const DrawState& state) {
    if (points_.size() < 2 || state.opacity == 0 || stroke_ <= 0)
        return;
    // Points are in the parent's space: undo this node's own placement.
    const AffineTransform parentWorld = state.world * getNodeToParentTransform().inverted();
    // Without a texture the source is a 1 x 1 square, so the same matrix serves both drawing calls
    // below.
    const float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1.f;
    const float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1.f;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Point& a = points_[i];
        const Point& b = points_[i + 1];
        const Vec2 d = b.at - a.at;
        const float len = d.length();
        // Coinciding points have no direction, and dividing by the length would fail.
        if (len <= 0)
            continue;
        const Vec2 dir = d / len;
        const Vec2 normal(-dir.y, dir.x);
        // Fades with the age of the segment's older end.
        const float life = std::clamp(1.f - a.age / fade_, 0.f, 1.f);
        // At age 0.5 with a fade of 2, life is 0.75, so a node opacity of 200 gives 150.
        const auto opacity = static_cast<uint8_t>(std::lround(life * state.opacity));
        if (opacity == 0)
            continue;
        // Local picture space -> parent: x along the segment, y across it, centred.
        const Vec2 origin = a.at - normal * (stroke_ / 2);
        // Scales the source to the segment's length and the stroke's width: a 64 x 16 texture on a
        // segment 32 long with stroke 8 is halved both ways. The origin lies half a stroke to one
        // side, which centres the ribbon on the path.
        const AffineTransform seg{
            dir.x * len / tw,        dir.y * len / tw, normal.x * stroke_ / th,
            normal.y * stroke_ / th, origin.x,         origin.y};
        if (texture_) {
            renderer.drawTexture(texture_.get(), parentWorld * seg, opacity, state.color,
                                 BlendMode::Normal, DrawHint::Transient);
        } else {
            renderer.fillRect(Size(1, 1), parentWorld * seg,
                              Color4B{state.color.r, state.color.g, state.color.b, opacity});
        }
    }
}

}  // namespace engine
