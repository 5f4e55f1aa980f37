#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

Animate::Animate(const FrameAnimation& a)
    : ActionInterval(a.delayPerFrame * static_cast<float>(a.frames.size()) *
                     static_cast<float>(std::max(1u, a.loops))),
      animation_(a) {}

Animate* Animate::create(const FrameAnimation& animation) {
    if (animation.frames.empty())
        return nullptr;
    return finishCreate(new (std::nothrow) Animate(animation));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target))
        original_ = sprite->getTextureName();
}

void Animate::stop() {
    if (animation_.restoreOriginalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_))
            sprite->setTexture(original_);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite)
        return;
    const size_t n = animation_.frames.size();
    const size_t total = n * std::max(1u, animation_.loops);
    // Frame k shows from k * delay; the last frame stays on at the end.
    size_t k = std::min(total - 1, static_cast<size_t>(std::floor(t * total + 1e-6)));
    const int frame = static_cast<int>(k % n);
    if (frame != shown_) {
        shown_ = frame;
        sprite->setTexture(animation_.frames[static_cast<size_t>(frame)]);
    }
}

}  // namespace engine
