#include "host/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "host/common/FrameDiff.h"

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
    // The compositor makes whole frames on the CPU at the window's pixel size, so the
    // cheapest way to the screen is the window's own surface (shared memory on X11). A
    // renderer with a streaming texture is the fallback.
    if (SDL_GetWindowSurface(window_)) {
        engine::logDebug("host", "window drawing: window surface");
        return true;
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

void DesktopWindow::blitToSurface(const uint8_t* src, int width, int height, size_t srcPitch,
                                  uint32_t format) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        return;
    // Right after a resize the frame may not match the window yet: copy what overlaps and
    // leave the rest black.
    const int w = std::min(width, surface->w), h = std::min(height, surface->h);
    const bool full = !surfaceValid_ || surface->w != surfaceW_ || surface->h != surfaceH_ ||
                      w < surface->w || h < surface->h || !src;
    if (full)
        SDL_FillRect(surface, nullptr, 0);
    std::vector<SDL_Rect> dirty;
    if (src && w > 0 && h > 0) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        const uint32_t target = surface->format->format;
        if (format == SDL_PIXELFORMAT_ARGB8888 &&
            (target == SDL_PIXELFORMAT_RGB888 || target == SDL_PIXELFORMAT_ARGB8888)) {
            // The compositor's words are already the X server's x8r8g8b8, so they are copied
            // as they are. Sending them to the server is what costs at large sizes, so only
            // the tiles that changed since the last frame are sent.
            for (const PixelRect& r : FrameDiff::copyChanged(static_cast<uint8_t*>(surface->pixels),
                                                             static_cast<size_t>(surface->pitch),
                                                             src, srcPitch, w, h, full))
                dirty.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        } else {
            SDL_ConvertPixels(w, h, format, src, static_cast<int>(srcPitch), target,
                              surface->pixels, surface->pitch);
            dirty.push_back(SDL_Rect{0, 0, surface->w, surface->h});
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    }
    if (full) {
        SDL_UpdateWindowSurface(window_);
    } else if (!dirty.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, dirty.data(), static_cast<int>(dirty.size()));
    }
    surfaceValid_ = true;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
}

void DesktopWindow::invalidate() {
    surfaceValid_ = false;
}

void DesktopWindow::present(const engine::Image* frame) {
    const bool has = frame && !frame->isEmpty();
    // RGBA32 is R, G, B, A in memory order whatever the byte order: the Image's layout.
    const uint8_t* data = has ? frame->getData() : nullptr;
    const int w = has ? frame->getWidth() : 0, h = has ? frame->getHeight() : 0;
    if (!renderer_) {
        if (window_)
            blitToSurface(data, w, h, static_cast<size_t>(w) * 4, SDL_PIXELFORMAT_RGBA32);
        return;
    }
    if (has)
        upload(data, w, h, static_cast<size_t>(w) * 4, SDL_PIXELFORMAT_RGBA32);
    show();
}

void DesktopWindow::presentFrameBuffer(const uint32_t* pixels, int width, int height,
                                       int strideBytes) {
    // a8r8g8b8 words, as SDL's ARGB8888. Premultiplied, which is the same as straight for
    // the opaque frames the compositor makes over its opaque clear colour.
    const auto* data = reinterpret_cast<const uint8_t*>(pixels);
    if (!renderer_) {
        if (window_)
            blitToSurface(data, width, height, static_cast<size_t>(strideBytes),
                          SDL_PIXELFORMAT_ARGB8888);
        return;
    }
    upload(data, width, height, static_cast<size_t>(strideBytes), SDL_PIXELFORMAT_ARGB8888);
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
