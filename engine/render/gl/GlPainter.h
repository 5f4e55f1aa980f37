#pragma once
// The frame painter on the GPU: visits the running scene through a Renderer whose draws go
// to a GlBackend, into a framebuffer of the frame size. While it lives, every other
// Renderer (render textures: captured faces, screenshots) draws through the same backend.
//
// The GL ES 2 context must be current whenever it is made, paints, is asked for the last
// frame, presents or goes.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/Director.h"

namespace engine::gl {

class GlPainter : public FramePainter {
public:
    GlPainter();
    ~GlPainter() override;

    // False when the context cannot run the backend's shaders (error() says why).
    [[nodiscard]] bool ok() const { return backend_.ok(); }
    [[nodiscard]] const std::string& error() const { return backend_.error(); }

    void paint(Scene* scene, Size frameSize) override;
    // Read back from the GPU on the first request after each frame.
    const Image* lastFrame() override;
    // Copies the last frame to the window's framebuffer (the caller swaps).
    void present(int windowWidth, int windowHeight);

    [[nodiscard]] GlBackend& backend() { return backend_; }
    // Totals since the start, for the frame statistics.
    [[nodiscard]] const GlBackend::Stats& totals() const { return totals_; }
    [[nodiscard]] uint64_t frames() const { return frames_; }

private:
    GlBackend backend_;
    Color4B clear_{0, 0, 0, 255};
    RefPtr<Image> last_;
    bool lastStale_ = true;
    bool painted_ = false;
    std::vector<uint32_t> words_;
    GlBackend::Stats totals_;
    uint64_t frames_ = 0;
};

}  // namespace engine::gl
