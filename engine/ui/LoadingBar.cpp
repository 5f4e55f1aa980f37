/*
 * Draws one picture cropped to a percent of its width. The setters only store state, with the
 * texture also giving the node its content size, and draw reads texture, percent and direction
 * afresh, so they may be set in any order.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

LoadingBar::LoadingBar() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() {
    return finishCreate(new (std::nothrow) LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    LoadingBar* bar = create();
    if (!bar)
        return nullptr;
    bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& file) {
    setTexture(file.empty() ? nullptr : TextureCache::getInstance().addImage(file));
}

void LoadingBar::setTexture(Texture* texture) {
    texture_ = texture;
    setContentSize(texture ? texture->getContentSize() : Size());
}

void LoadingBar::setPercent(float percent) {
    // Caught before the clamp, because std::clamp compares with less-than and would pass
    // not-a-number through.
    if (std::isnan(percent))
        percent = 0;
    percent_ = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0 || percent_ <= 0)
        return;
    const float w = static_cast<float>(texture_->getPixelsWide());
    const float h = static_cast<float>(texture_->getPixelsHigh());
    // Rounded to whole pixels: a width of 200 at 33.3 percent shows 67 columns, at 0.2 percent
    // none.
    const float shown = std::round(w * percent_ / 100.f);
    if (shown <= 0)
        return;
    if (direction_ == Direction::Left) {
        renderer.drawTexture(texture_.get(), Rect(0, 0, shown, h), state.world, state.opacity,
                             state.color);
    } else {
        // Source and position shift alike, so columns keep their place: width 200 with 50 shown
        // draws columns 150 to 200 at x 150.
        renderer.drawTexture(texture_.get(), Rect(w - shown, 0, shown, h),
                             state.world * AffineTransform::translation(w - shown, 0),
                             state.opacity, state.color);
    }
}

}  // namespace engine
