#pragma once
// Frame animation: swaps a sprite's picture through a list of picture names.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Texture;

struct FrameAnimation {
    std::vector<std::string> frames;  // picture names, resolved like Sprite::setTexture
    float delayPerFrame = 0.1f;       // seconds each frame shows
    unsigned loops = 1;
    // Put the sprite's picture from before the animation back when it ends.
    bool restoreOriginalFrame = false;
};

class Animate : public ActionInterval {
public:
    // Null when the animation has no frames.
    static Animate* create(const FrameAnimation& animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    explicit Animate(const FrameAnimation& a);
    ~Animate() override;

private:
    FrameAnimation animation_;
    // The sprite's picture when the animation started: its file name (empty when it was
    // given as a texture), texture and rectangle.
    std::string original_;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    int shown_ = -1;
};

}  // namespace engine
