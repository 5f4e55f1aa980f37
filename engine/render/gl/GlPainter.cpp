/*
 * Draws the scene into a framebuffer of the frame size through an OpenGL backend, and hands the
 * result out as an image or to the window. Constructing the painter installs its backend for other
 * renderers too, and destroying it takes the backend out again. Each paint marks the cached image
 * stale, so the read-back is paid for only when somebody asks for the frame.
 */
#include "engine/render/gl/GlPainter.h"

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engine::gl {

GlPainter::GlPainter() {
    if (!backend_.ok())
        return;
    Renderer::setBackend(&backend_);
    // LUMO_GL_BROKEN_BLEND=1 draws with a wrong blend, to see the comparison with the CPU
    // compositor fail (see docs/rendering.md).
    if (const char* v = std::getenv("LUMO_GL_BROKEN_BLEND"); v && *v && std::string(v) != "0")
        backend_.breakBlendingForTests(true);
}

GlPainter::~GlPainter() {
    // Another backend may have been installed since, and that one must stay.
    if (Renderer::backend() == &backend_)
        Renderer::setBackend(nullptr);
}

void GlPainter::paint(Scene* scene, Size frameSize) {
    const int w = static_cast<int>(frameSize.width), h = static_cast<int>(frameSize.height);
    if (w < 1 || h < 1 || !backend_.ensureFrame(w, h))
        return;
    {
        // The renderer lives in its own block so that it is flushed and gone before the counters
        // are read.
        Renderer renderer(&backend_, w, h);
        renderer.clear(clear_);
        if (scene)
            scene->visit(renderer, DrawState{});
        renderer.flush();
    }
    const GlBackend::Stats& s = backend_.stats();
    totals_.drawCalls += s.drawCalls;
    totals_.quads += s.quads;
    totals_.uploads += s.uploads;
    totals_.uploadBytes += s.uploadBytes;
    totals_.textureBinds += s.textureBinds;
    totals_.blendChanges += s.blendChanges;
    totals_.targetBinds += s.targetBinds;
    totals_.readBacks += s.readBacks;
    totals_.readBackBytes += s.readBackBytes;
    // Without the reset the next paint would add this frame's counts to the totals again.
    backend_.resetStats();
    ++frames_;
    painted_ = true;
    lastStale_ = true;
}

const Image* GlPainter::lastFrame() {
    if (!painted_)
        return nullptr;
    if (lastStale_ || !last_) {
        const int w = backend_.frameWidth(), h = backend_.frameHeight();
        words_.resize(static_cast<size_t>(w) * h);
        if (!backend_.readFrame(words_.data()))
            return nullptr;
        // The image is reused while the size stays the same, so a pointer returned earlier then
        // shows the newer frame.
        if (!last_ || last_->getWidth() != w || last_->getHeight() != h)
            last_ = Image::createWithRGBA(w, h);
        if (!last_)
            return nullptr;
        unpremultiplyARGB(words_.data(), last_->getData(), words_.size());
        lastStale_ = false;
    }
    return last_.get();
}

void GlPainter::present(int windowWidth, int windowHeight) {
    backend_.presentFrame(windowWidth, windowHeight);
}

}  // namespace engine::gl
