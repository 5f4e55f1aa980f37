/*
 * Nodes are drawn into a texture through a renderer that exists only while a pass is open. begin
 * makes it on the texture's pixels, visitNode sends subtrees to it, and end flushes it, drops it
 * and marks the texture changed. A non-null renderer_ is thus the sole sign of an open pass, and
 * clear, visitNode and end branch on it.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TransformCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new (std::nothrow) RenderTexture();
    if (!rt)
        return nullptr;
    if (!rt->initWithSize(width, height)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    texture_ = Texture::create(width, height);
    if (!texture_) {
        logError("render", "cannot make a render texture of " + std::to_string(width) + " x " +
                               std::to_string(height));
        return false;
    }
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_)
        return false;
    addChild(sprite_);
    setContentSize(texture_->getContentSize());
    return true;
}

// No null check: create returns only objects whose initWithSize made the texture.
int RenderTexture::getPixelsWide() const {
    return texture_->getPixelsWide();
}
int RenderTexture::getPixelsHigh() const {
    return texture_->getPixelsHigh();
}

void RenderTexture::begin() {
    if (renderer_)
        return;  // already in a pass
    renderer_ = std::make_unique<Renderer>(texture_->pixmanImage(), &TransformCache::shared());
    renderer_->setTargetTexture(texture_.get());
}

// Inside an open pass begin does nothing, yet the clear still covers what was drawn so far.
void RenderTexture::beginWithClear(Color4B color) {
    begin();
    renderer_->clear(color);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    auto to8 = [](float v) {
        // Clamping first stops wrap-around: 1.2 would give 306, stored as 50. 0.5 gives 127.5,
        // rounded to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    beginWithClear(Color4B{to8(r), to8(g), to8(b), to8(a)});
}

void RenderTexture::clear(Color4B color) {
    if (renderer_) {
        renderer_->clear(color);
        return;
    }
    Renderer r(texture_->pixmanImage(), nullptr);
    r.setTargetTexture(texture_.get());
    r.clear(color);
    // Flushed here because r's destructor would do it only after markChanged.
    r.flush();
    texture_->markChanged();
}

void RenderTexture::visitNode(Node* node) {
    if (!node)
        return;
    if (!renderer_) {
        logWarn("render", "RenderTexture::visitNode outside begin/end: nothing drawn");
        return;
    }
    const Node* parent = node->getParent();
    // Starts from the parent's state, so ancestors outside the drawn subtree still count; a
    // parentless node starts from the default.
    node->visit(*renderer_, parent ? parent->computeDrawState() : DrawState{});
}

void RenderTexture::end() {
    if (!renderer_)
        return;
    renderer_->flush();
    renderer_.reset();
    texture_->markChanged();
}

Image* RenderTexture::newImage() const {
    return texture_->newImage();
}

bool RenderTexture::saveToFile(const std::string& path) const {
    Image* img = newImage();
    // A null picture gives false before any file is written.
    return img && img->saveToFile(path);
}

}  // namespace engine
