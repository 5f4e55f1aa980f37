#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace lumo::host {

DesktopWindow::~DesktopWindow() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoInit_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::open(const Options& o, std::string& error) {
    // Touches are handled as touches; SDL must not also turn them into mouse events, nor
    // the mouse into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    videoInit_ = true;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, o.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, o.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, o.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, o.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, o.stencil);

    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(o.size.width), static_cast<int>(o.size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        engine::logDebug("host", std::string("window renderer: ") + info.name);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return true;
}

engine::Size DesktopWindow::pixelSize() const {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0)
        return engine::Size(static_cast<float>(w), static_cast<float>(h));
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

unsigned DesktopWindow::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

bool DesktopWindow::ensureTexture(int width, int height, uint32_t format) {
    if (texture_ && texW_ == width && texH_ == height && texFormat_ == format)
        return true;
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        engine::logError("host",
                         std::string("cannot make the frame texture (") + SDL_GetError() + ")");
        texW_ = texH_ = 0;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    texW_ = width;
    texH_ = height;
    texFormat_ = format;
    return true;
}

void DesktopWindow::upload(const uint8_t* src, int width, int height, size_t srcPitch,
                           uint32_t format) {
    if (!src || width <= 0 || height <= 0 || !ensureTexture(width, height, format))
        return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        return;
    const size_t row = static_cast<size_t>(width) * 4;
    auto* dst = static_cast<uint8_t*>(pixels);
    if (static_cast<size_t>(pitch) == row && srcPitch == row) {
        std::memcpy(dst, src, row * static_cast<size_t>(height));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        src + static_cast<size_t>(y) * srcPitch, row);
    }
    SDL_UnlockTexture(texture_);
    uploaded_ = true;
}

void DesktopWindow::present(const engine::Image* frame) {
    if (!renderer_)
        return;
    // RGBA32 is R, G, B, A in memory order whatever the byte order: the Image's layout.
    if (frame && !frame->isEmpty())
        upload(frame->getData(), frame->getWidth(), frame->getHeight(),
               static_cast<size_t>(frame->getWidth()) * 4, SDL_PIXELFORMAT_RGBA32);
    show();
}

void DesktopWindow::presentFrameBuffer(const uint32_t* pixels, int width, int height,
                                       int strideBytes) {
    if (!renderer_)
        return;
    // a8r8g8b8 words, as SDL's ARGB8888. Premultiplied, which is the same as straight for
    // the opaque frames the compositor makes over its opaque clear colour.
    upload(reinterpret_cast<const uint8_t*>(pixels), width, height,
           static_cast<size_t>(strideBytes), SDL_PIXELFORMAT_ARGB8888);
    show();
}

void DesktopWindow::show() {
    SDL_RenderClear(renderer_);
    if (texture_ && uploaded_)
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void DesktopWindow::toggleFullscreen() {
    if (!window_)
        return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace lumo::host
