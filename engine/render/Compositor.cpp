/*
 * Paints the scene into a pixel buffer it owns and tracks which rectangles each paint changed.
 * paint fits the buffer to the frame size, sends the scene through a Renderer and flushes either
 * the differences from the recorded frame or everything. The resulting damage feeds two separate
 * backlogs: one that takeChanges hands to the host, and one that lastFrame uses to convert only
 * outdated areas to straight alpha.
 */
#include "engine/render/Compositor.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/ThreadPool.h"
#include "engine/render/TransformCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Changed rectangles kept for the straight-alpha copy and the host before they are given up
// for the whole frame.
constexpr size_t kMaxChanges = 256;

// Unset, empty and "0" mean off; any other value, even "false", means on.
bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}
}  // namespace

Compositor::Compositor(int threads) {
    setThreadCount(threads);
    incremental_ = !envFlag("LUMO_FULL_REPAINT");
    check_ = envFlag("LUMO_CHECK_FRAMES");
}

Compositor::~Compositor() {
    // The image was made over bits_ and does not own that memory, so the image goes first and the
    // buffer is freed separately.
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

void Compositor::setIncremental(bool on) {
    incremental_ = on;
    // Whole frames drawn by flush do not update the record, so after a switch it could describe an
    // older frame than the buffer holds.
    record_.valid = false;
}

bool Compositor::lastPaintWasWhole() const {
    return damage_.size() == 1 && damage_[0] == PixelBox{0, 0, width_, height_};
}

int Compositor::threadCount() const {
    return pool_ ? pool_->threadCount() : 1;
}

// The new buffer and image are complete before the old ones are released, so a failure leaves the
// last frame intact. An unchanged size keeps the pixels, which incremental drawing builds on.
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
    record_.valid = false;  // a new buffer holds nothing of the frames before
    frame_ = img;
    bits_ = bits;
    width_ = width;
    height_ = height;
    return true;
}

void Compositor::paint(Scene* scene, Size frameSize) {
    // Fractions are cut off: a width of 800.9 gives 800 pixels.
    const int w = static_cast<int>(frameSize.width), h = static_cast<int>(frameSize.height);
    if (!ensureFrame(w, h))
        return;
    Renderer renderer(frame_, &TransformCache::shared(), pool_.get());
    renderer.clear(clear_);
    if (scene)
        scene->visit(renderer, DrawState{});
    if (incremental_) {
        if (!renderer.flushChanges(record_, damage_, check_)) {
            ++checkFailures_;
            logError("render", "an incremental frame differs from the whole frame");
        }
    } else {
        renderer.flush();
        damage_ = {{0, 0, width_, height_}};
    }
    lastDraws_ = renderer.drawCount();
    for (const PixelBox& b : damage_)
        redrawnPixels_ += static_cast<uint64_t>(b.area());
    paintedPixels_ += static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
    // Past 256 rectangles the list collapses to one for the whole frame: 250 waiting plus 10 new
    // ones would make 260. Rectangles from different paints may overlap.
    if (lastPaintWasWhole() || changes_.size() + damage_.size() > kMaxChanges)
        changes_ = {{0, 0, width_, height_}};
    else
        changes_.insert(changes_.end(), damage_.begin(), damage_.end());
    // The straight-alpha copy is brought up to date where the frame changed, when asked for.
    if (!lastStale_) {
        if (lastPaintWasWhole() || unconverted_.size() + damage_.size() > kMaxChanges) {
            lastStale_ = true;
            unconverted_.clear();
        } else {
            unconverted_.insert(unconverted_.end(), damage_.begin(), damage_.end());
        }
    }
}

std::vector<PixelBox> Compositor::takeChanges() {
    return std::exchange(changes_, {});
}

// Returns the same Image each time, updated in place, so a caller that needs to keep a frame must
// copy it.
const Image* Compositor::lastFrame() {
    if (!frame_)
        return nullptr;  // nothing painted yet
    if (lastStale_ || !last_ || last_->width_ != width_ || last_->height_ != height_) {
        if (!last_)
            last_ = Image::create();
        Image& img = *last_;
        img.width_ = width_;
        img.height_ = height_;
        img.data_.resize(static_cast<size_t>(width_) * height_ * 4);
        unpremultiplyARGB(bits_, img.data_.data(), static_cast<size_t>(width_) * height_);
    } else {
        for (const PixelBox& b : unconverted_) {
            for (int y = b.y0; y < b.y1; ++y) {
                // Rows are packed without padding: with a width of 100, x0 5 and y 2 give pixel
                // 205, which is byte 820 of the copy.
                const size_t first = static_cast<size_t>(y) * width_ + b.x0;
                unpremultiplyARGB(bits_ + first, last_->data_.data() + first * 4,
                                  static_cast<size_t>(b.x1 - b.x0));
            }
        }
    }
    lastStale_ = false;
    unconverted_.clear();
    return last_.get();
}

}  // namespace engine
