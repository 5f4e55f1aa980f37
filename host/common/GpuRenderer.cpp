/*
 * Gives a host its OpenGL ES painter, or the signal to stay with the CPU compositor. A headless
 * host opens a context first and keeps it while it draws; the painter maker then works in whatever
 * context is current. Both sets of definitions have the same signatures, and LUMO_HAVE_GL picks
 * one at build time.
 */
#include "host/common/GpuRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#ifdef LUMO_HAVE_GL
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlPainter.h"
#endif

namespace lumo::host {

#ifdef LUMO_HAVE_GL

namespace {
class EglGpu : public GpuContext {
public:
    engine::gl::EglContext context;
};
}  // namespace

std::unique_ptr<GpuContext> openHeadlessGpu(std::ostream& err) {
    auto gpu = std::make_unique<EglGpu>();
    std::string error;
    if (!gpu->context.open(error)) {
        err << "lumo-salon: --renderer gl: " << error << "; drawing with the CPU compositor\n";
        return nullptr;
    }
    engine::logInfo("host", "drawing with OpenGL ES 2 on " + gpu->context.rendererName());
    return gpu;
}

std::function<std::unique_ptr<engine::FramePainter>()> gpuPainterMaker(std::ostream& err) {
    // Shared by the maker and its copies, so the message appears once however often a painter is
    // asked for. The stream is held by reference and must outlive the maker.
    auto told = std::make_shared<bool>(false);
    return [&err, told]() -> std::unique_ptr<engine::FramePainter> {
        auto painter = std::make_unique<engine::gl::GlPainter>();
        if (painter->ok())
            return painter;
        if (!*told)
            err << "lumo-salon: the GPU renderer cannot run here (" << painter->error()
                << "); drawing with the CPU compositor\n";
        *told = true;
        return nullptr;
    };
}

bool gpuRendererBuilt() {
    return true;
}

#else

std::unique_ptr<GpuContext> openHeadlessGpu(std::ostream& err) {
    err << "lumo-salon: --renderer gl: this build has no OpenGL ES; drawing with the CPU "
           "compositor\n";
    return nullptr;
}

std::function<std::unique_ptr<engine::FramePainter>()> gpuPainterMaker(std::ostream&) {
    // An empty function, which a caller must test for before calling: invoking it would throw
    // std::bad_function_call.
    return {};
}

bool gpuRendererBuilt() {
    return false;
}

#endif

}  // namespace lumo::host
