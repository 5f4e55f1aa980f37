#pragma once
// The frame painter: clears a frame buffer of the frame size, visits the running scene in
// draw order through a Renderer and keeps the result as the last frame.
//
// Frames are drawn incrementally: only where the scene's drawing differs from the frame
// before is the frame buffer redrawn (the same bytes as a full redraw). The environment
// variable LUMO_FULL_REPAINT=1 turns that off (every frame drawn whole, for comparisons);
// LUMO_CHECK_FRAMES=1 draws every frame a second time whole and logs any difference.
//
// Install it once with Compositor::install(); hosts read Director::getLastFrame().

#include <pixman.h>

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

class ThreadPool;

class Compositor : public FramePainter {
public:
    // threads: how many threads composite the frame (1 = the main thread only). The result
    // is the same bytes whatever the count.
    explicit Compositor(int threads = 1);
    ~Compositor() override;

    // Makes a compositor the director's painter and returns it (owned by the director).
    static Compositor* install(int threads = 1);

    void paint(Scene* scene, Size frameSize) override;
    // The last frame as straight-alpha RGBA, rows top to bottom (made on first request after
    // each frame). Null before the first frame.
    const Image* lastFrame() override;

    void setClearColor(Color4B c) { clear_ = c; }
    [[nodiscard]] Color4B getClearColor() const { return clear_; }
    void setThreadCount(int threads);
    [[nodiscard]] int threadCount() const;

    // The premultiplied frame buffer (null before the first frame).
    [[nodiscard]] pixman_image_t* frameBuffer() const { return frame_; }
    // Draw calls of the last frame.
    [[nodiscard]] size_t lastDrawCount() const { return lastDraws_; }

    // Incremental frames (on by default); off, every frame is drawn whole.
    void setIncremental(bool on);
    [[nodiscard]] bool isIncremental() const { return incremental_; }
    // Draws each incremental frame whole a second time and compares (tests, checks).
    void setCheckFrames(bool on) { check_ = on; }
    // Incremental frames that differed from the whole frame since the check was turned on.
    [[nodiscard]] size_t checkFailures() const { return checkFailures_; }
    // The rectangles of the frame buffer the last paint changed (rows from the top, disjoint;
    // empty when it changed nothing), and whether that was the whole frame.
    [[nodiscard]] const std::vector<PixelBox>& lastDamage() const { return damage_; }
    [[nodiscard]] bool lastPaintWasWhole() const;
    // Pixels redrawn and pixels painted (frame size times frames) since the start, e.g. for
    // a benchmark to say what share of its frames it redrew.
    [[nodiscard]] uint64_t redrawnPixels() const { return redrawnPixels_; }
    [[nodiscard]] uint64_t paintedPixels() const { return paintedPixels_; }
    // Every rectangle of the frame buffer changed since the last call (by any number of
    // paints; the whole frame when they were many), for a host that copies the frame on.
    std::vector<PixelBox> takeChanges();
    // Forgets the last frame's drawing: the next frame is drawn whole.
    void invalidate() { record_.valid = false; }

private:
    bool ensureFrame(int width, int height);

    pixman_image_t* frame_ = nullptr;  // owned
    uint32_t* bits_ = nullptr;         // owned
    int width_ = 0, height_ = 0;
    Color4B clear_{0, 0, 0, 255};
    std::unique_ptr<ThreadPool> pool_;
    RefPtr<Image> last_;
    bool lastStale_ = true;
    std::vector<PixelBox> unconverted_;  // changed since last_ was made, when not stale
    size_t lastDraws_ = 0;
    bool incremental_ = true;
    bool check_ = false;
    size_t checkFailures_ = 0;
    Renderer::PassRecord record_;
    std::vector<PixelBox> damage_;
    std::vector<PixelBox> changes_;  // since the last takeChanges
    uint64_t redrawnPixels_ = 0, paintedPixels_ = 0;
};

}  // namespace engine
