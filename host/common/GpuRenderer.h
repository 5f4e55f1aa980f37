#pragma once
// The GPU renderer (OpenGL ES 2) for a host: a context without a window for headless runs,
// and the painter that replaces the CPU compositor. Where the program was built without
// GL ES, or the driver has none, a clear message and the CPU compositor.

#include <functional>
#include <memory>
#include <ostream>

namespace engine {
class FramePainter;
}

namespace lumo::host {

// Keeps a GL context current while it lives.
class GpuContext {
public:
    virtual ~GpuContext() = default;
};

// A headless GL ES 2 context (EGL), current; null, with a line on err, when there is none.
std::unique_ptr<GpuContext> openHeadlessGpu(std::ostream& err);

// Makes the GPU painter in the current context; the maker gives null (with a line on err,
// once) when the context cannot run it, and the session keeps the CPU compositor.
std::function<std::unique_ptr<engine::FramePainter>()> gpuPainterMaker(std::ostream& err);

// Whether this program has the GPU renderer at all.
bool gpuRendererBuilt();

}  // namespace lumo::host
