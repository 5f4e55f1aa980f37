#include "engine/render/Compositor.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/ThreadPool.h"
#include "engine/render/TransformCache.h"
#include "engine/scene/Scene.h"

namespace engine {

Compositor::Compositor(int threads) {
    setThreadCount(threads);
}

Compositor::~Compositor() {
    if (frame_)
        pixman_image_unref(frame_);
    std::free(bits_);
}

Compositor* Compositor::install(int threads) {
    auto owned = std::make_unique<Compositor>(threads);
    Compositor* c = owned.get();
    Director::getInstance()->setPainter(std::move(owned));
    return c;
}

void Compositor::setThreadCount(int threads) {
    if (threads > 1) {
        pool_ = std::make_unique<ThreadPool>(threads);
    } else {
        pool_.reset();
    }
}

int Compositor::threadCount() const {
    return pool_ ? pool_->threadCount() : 1;
}

bool Compositor::ensureFrame(int width, int height) {
    if (frame_ && width == width_ && height == height_)
        return true;
    if (width < 1 || height < 1)
        return false;
    auto* bits = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (!bits) {
        logError("render", "no memory for a frame of " + std::to_string(width) + " x " +
                               std::to_string(height));
        return false;
    }
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits, width * 4);
    if (!img) {
        std::free(bits);
        return false;
    }
    if (frame_)
        pixman_image_unref(frame_);
    std::free(bits_);
    frame_ = img;
    bits_ = bits;
    width_ = width;
    height_ = height;
    return true;
}

void Compositor::paint(Scene* scene, Size frameSize) {
    const int w = static_cast<int>(frameSize.width), h = static_cast<int>(frameSize.height);
    if (!ensureFrame(w, h))
        return;
    Renderer renderer(frame_, &TransformCache::shared(), pool_.get());
    renderer.clear(clear_);
    if (scene)
        scene->visit(renderer, DrawState{});
    renderer.flush();
    lastDraws_ = renderer.drawCount();
    lastStale_ = true;
}

const Image* Compositor::lastFrame() {
    if (!frame_)
        return nullptr;  // nothing painted yet
    if (lastStale_ || !last_) {
        if (!last_)
            last_ = Image::create();
        Image& img = *last_;
        img.width_ = width_;
        img.height_ = height_;
        img.data_.resize(static_cast<size_t>(width_) * height_ * 4);
        unpremultiplyARGB(bits_, img.data_.data(), static_cast<size_t>(width_) * height_);
        lastStale_ = false;
    }
    return last_.get();
}

}  // namespace engine
