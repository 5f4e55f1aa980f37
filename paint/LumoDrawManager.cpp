/*
 * Runs paint strokes through one shared node that follows the running scene. Touch handlers
 * convert finger positions into the target sprite's space and queue shapes; update swaps the queue
 * into work_, has the stroke's rule paint it into the canvas picture, then sends the changed
 * rectangle to the texture. onAddDrawImage must come first, since touches are ignored while
 * target_ is null. Canvas entries outlive a stroke, whereas releaseStroke lets go of the source
 * pictures and the sprite.
 */
#include "paint/LumoDrawManager.h"

#include <new>

#include "engine/core/ProcessState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace lumo {

namespace {
constexpr const char* kTickKey = "paint_tick";

engine::RefPtr<LumoDrawManager>& instanceSlot() {
    static engine::RefPtr<LumoDrawManager> slot;
    return slot;
}

// When createWithFile returns null nothing is cached, so a later call tries the file again. The
// returned pointer outlasts a push_back that moves the entries, because it points at the
// ref-counted picture and not into the vector.
engine::Image* cachedPicture(std::vector<DrawImageIcon>& cache, const std::string& file) {
    for (DrawImageIcon& icon : cache)
        if (icon.name == file)
            return icon.image.get();
    engine::Image* image = engine::Image::createWithFile(file);
    if (!image)
        return nullptr;
    cache.push_back({file, image, nullptr, true});
    return image;
}
}  // namespace

LumoDrawManager* LumoDrawManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        LumoDrawManager* made = engine::finishCreate(new (std::nothrow) LumoDrawManager());
        if (!made)
            return nullptr;
        slot = made;
        engine::registerReset("LumoDrawManager", &LumoDrawManager::destroyInstance);
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // After a scene change the node may still hang on the old scene, so it is detached before it
    // is added to the new one; the slot's reference keeps it alive in between.
    if (scene && slot->getParent() != scene) {
        if (slot->getParent())
            slot->removeFromParent();
        scene->addChild(slot.get());
    }
    return slot.get();
}

void LumoDrawManager::destroyInstance() {
    auto& slot = instanceSlot();
    if (slot && slot->getParent())
        slot->removeFromParent();
    slot.reset();
}

void LumoDrawManager::onEnter() {
    schedule([this](float dt) { update(dt); }, kTickKey, kTickInterval);
    Node::onEnter();
}

void LumoDrawManager::onExit() {
    unschedule(kTickKey);
    Node::onExit();
}

void LumoDrawManager::onAddDrawImage(engine::Sprite* sprite, const std::string& canvasFile,
                                     const std::string& sourceFile, DRAWTYPE type, int radius,
                                     bool isAuto) {
    target_ = sprite;
    setIsAuto(isAuto);
    setRadius(radius);
    setDrawType(type);
    setInitImage(getInitImageIcon(canvasFile));
    setDrawImage(getDrawImageIcon(sourceFile));
    mismatchLogged_ = false;
}

engine::Image* LumoDrawManager::getInitImageIcon(const std::string& file) {
    return cachedPicture(canvases_, file);
}

engine::Image* LumoDrawManager::getDrawImageIcon(const std::string& file) {
    return cachedPicture(sources_, file);
}

void LumoDrawManager::onDrawBegan(const engine::Vec2& point) {
    if (!target_)
        return;
    strokeEnded_ = false;
    last_ = target_->convertToNodeSpace(point);
    decodePointVector(last_);
}

void LumoDrawManager::onDrawMoved(const engine::Vec2& point) {
    if (!target_)
        return;
    const engine::Vec2 p = target_->convertToNodeSpace(point);
    decodePointVector(p);
    if (getIsAuto())
        decodeGap(last_, p);
    // Updated after decodeGap, which needs the previous point: with last_ already equal to p the
    // segment would have no length.
    last_ = p;
}

// Sets a flag only; update releases the stroke on a tick that finds queue_ empty. With shapes
// still queued, one tick paints them and the following one releases.
void LumoDrawManager::onDrawEnd() {
    strokeEnded_ = true;
}

void LumoDrawManager::onDrawCancel() {
    queue_.clear();
    work_.clear();
    strokeEnded_ = false;
    releaseStroke();
}

void LumoDrawManager::releaseStroke() {
    sources_.clear();
    setDrawImage(nullptr);
    target_.reset();
}

void LumoDrawManager::onClearDrawImage(const std::string& file) {
    onDrawImageAll(file, file);
}

void LumoDrawManager::onDrawImageAll(const std::string& name, const std::string& file) {
    for (DrawImageIcon& icon : canvases_) {
        if (icon.name != name)
            continue;
        // Decoded into the same picture object, so a stroke holding it paints on the new
        // content; the texture follows at the next upload.
        icon.image->initWithImageFile(file);
        // The next batch's changed rectangle covers just its own shapes, so without this flag the
        // rest of the texture would keep the old picture.
        icon.fullUpload = true;
    }
}

DrawImageIcon* LumoDrawManager::canvasEntry(const engine::Image* image) {
    for (DrawImageIcon& icon : canvases_)
        if (icon.image.get() == image)
            return &icon;
    return nullptr;
}

engine::Texture* LumoDrawManager::getCanvasTexture(const std::string& file) const {
    for (const DrawImageIcon& icon : canvases_)
        if (icon.name == file)
            return icon.texture.get();
    return nullptr;
}

void LumoDrawManager::addSpriteTexture() {
    engine::Image* canvas = getInitImage();
    if (!dirty_ || !target_ || !canvas || canvas->isEmpty())
        return;
    DrawImageIcon* icon = canvasEntry(canvas);
    if (!icon) {
        // A canvas set from outside the cache: it gets a texture of its own each time.
        target_->setTexture(engine::Texture::create(*canvas));
        return;
    }
    engine::Texture* texture = icon->texture.get();
    // onDrawImageAll may have loaded a picture of another size, which a partial upload could not
    // fit. The changed bounds are inclusive, hence the + 1 below: columns 10 to 14 give a width of
    // 5.
    const bool sameSize = texture && texture->getPixelsWide() == canvas->getWidth() &&
                          texture->getPixelsHigh() == canvas->getHeight();
    if (!texture) {
        icon->texture = engine::Texture::create(*canvas);
    } else if (icon->fullUpload || !sameSize) {
        texture->update(*canvas);
    } else {
        // Only the changed rectangle is converted and sent.
        texture->updateRect(*canvas, dirtyLeft_, dirtyTop_, dirtyRight_ - dirtyLeft_ + 1,
                            dirtyBottom_ - dirtyTop_ + 1);
    }
    icon->fullUpload = false;
    if (target_->getTexture() != icon->texture.get())
        target_->setTexture(icon->texture.get());
}

void LumoDrawManager::update(float) {
    if (queue_.empty()) {
        if (strokeEnded_) {
            strokeEnded_ = false;
            releaseStroke();
        }
        return;
    }
    // work_ is empty between ticks, so the swap leaves queue_ ready for new touches and lets both
    // vectors reuse their storage.
    work_.swap(queue_);
    queue_.clear();
    switch (getDrawType()) {
        case DRAWTYPE::Copy:
            drawCopyData();
            break;
        case DRAWTYPE::Cover:
            drawCoverData();
            break;
        case DRAWTYPE::Clear:
            drawClearData();
            break;
        default:
            // No rule ran, so a flag left set by an earlier batch would make addSpriteTexture send
            // that old rectangle again.
            dirty_ = false;
            break;
    }
    work_.clear();
    addSpriteTexture();
}

}  // namespace lumo
