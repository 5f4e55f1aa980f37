#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate::Animate(const FrameAnimation& a)
    : ActionInterval(a.delayPerFrame * static_cast<float>(a.frames.size()) *
                     static_cast<float>(std::max(1u, a.loops))),
      animation_(a) {}

Animate::~Animate() = default;

Animate* Animate::create(const FrameAnimation& animation) {
    if (animation.frames.empty())
        return nullptr;
    return finishCreate(new (std::nothrow) Animate(animation));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        original_ = sprite->getTextureName();
        originalTexture_ = sprite->getTexture();
        originalRect_ = sprite->getTextureRect();
    }
}

void Animate::stop() {
    if (animation_.restoreOriginalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            // By name where there is one, so the sprite keeps it; the rectangle too, so a
            // picture from an atlas (or a texture given directly) comes back as it was.
            if (!original_.empty()) {
                sprite->setTexture(original_);
            } else {
                sprite->setTexture(originalTexture_.get());
            }
            if (sprite->getTexture() == originalTexture_.get())
                sprite->setTextureRect(originalRect_);
        }
    }
    originalTexture_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite)
        return;
    const size_t n = animation_.frames.size();
    const size_t total = n * std::max(1u, animation_.loops);
    // Frame k covers the time after k * delay up to (k + 1) * delay, so that each frame is
    // drawn for as many steps as its delay holds (the first one too, even when its delay is a
    // single step); the last frame stays on at the end.
    const double slot = std::ceil(static_cast<double>(t) * static_cast<double>(total) - 1e-4);
    const size_t k = slot <= 1 ? 0 : std::min(total - 1, static_cast<size_t>(slot) - 1);
    const int frame = static_cast<int>(k % n);
    if (frame != shown_) {
        shown_ = frame;
        sprite->setTexture(animation_.frames[static_cast<size_t>(frame)]);
    }
}

}  // namespace engine
