#pragma once
// A GL ES 2 context without a window (EGL, surfaceless where the driver has it, else a
// 1 x 1 pbuffer): headless runs and tests draw through the GPU backend into framebuffers.

#include <string>

namespace engine::gl {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context and makes it current; false and why when there is none.
    bool open(std::string& error);
    // The GL_RENDERER string of the open context.
    [[nodiscard]] const std::string& rendererName() const { return renderer_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string renderer_;
};

}  // namespace engine::gl
