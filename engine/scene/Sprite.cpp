/*
 * Shows a texture, or a rectangle of one, as a node. The setters give the content size the same
 * value as the size of rect_, so anchor, transform and drawing share one box. The create functions
 * set the texture first and the rectangle second, because setting a file resets the rectangle.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return finishCreate(new (std::nothrow) Sprite());
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s)
        s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create(file);
    // After a failed load the rectangle is left out, so the empty sprite keeps content size 0.
    if (s && s->texture_)
        s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    if (s)
        s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = createWithTexture(texture);
    if (s && texture)
        s->setTextureRect(rect);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    // The name is kept even when loading fails.
    textureName_ = file;
    Texture* tex = file.empty() ? nullptr : TextureCache::getInstance().addImage(file);
    texture_ = tex;
    rect_ = tex ? Rect(Vec2(), tex->getContentSize()) : Rect();
    setContentSize(rect_.size);
}

void Sprite::setTexture(Texture* texture) {
    textureName_.clear();
    // A texture of the same size keeps the rectangle (a re-uploaded canvas, an atlas page).
    const bool sameSize =
        texture && texture_ && texture->getContentSize() == texture_->getContentSize();
    // Assigned only after the comparison above, which needs the old texture's size.
    texture_ = texture;
    if (!sameSize) {
        rect_ = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
        setContentSize(rect_.size);
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0 || rect_.size.width <= 0 || rect_.size.height <= 0)
        return;
    AffineTransform t = state.world;
    if (flipX_ || flipY_) {
        // Mirrors x to width - x: on a 40 wide rectangle 0 becomes 40 and 40 becomes 0, so the
        // picture stays inside its box.
        const AffineTransform flip{flipX_ ? -1.f : 1.f,
                                   0,
                                   0,
                                   flipY_ ? -1.f : 1.f,
                                   flipX_ ? rect_.size.width : 0.f,
                                   flipY_ ? rect_.size.height : 0.f};
        // On the right, the flip acts in node space, before the world transform.
        t = t * flip;
    }
    renderer.drawTexture(texture_.get(), rect_, t, state.opacity, state.color, blend_);
}

}  // namespace engine
