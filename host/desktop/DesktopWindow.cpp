#include "host/desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef LUMO_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "host/common/FrameDiff.h"

namespace lumo::host {
namespace {

// Whether OpenGL here is drawn by the CPU (or missing). The compositor's frames are made on
// the CPU already; through a software GL driver every frame is converted and scaled once
// more, in the driver's threads, which at 1536x2048 costs more than the game itself.
bool softwareOpenGl(std::string& renderer) {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe)
        return true;
    bool software = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            if (const unsigned char* name = get(kGlRenderer)) {
                renderer = reinterpret_cast<const char*>(name);
                software = false;
                for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                        "SwiftShader", "Microsoft Basic Render"}) {
                    if (renderer.find(cpu) != std::string::npos)
                        software = true;
                }
            }
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

// A requested size fitted into the display's usable area, keeping its aspect.
engine::Size fitToDisplay(engine::Size size) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return size;
    if (size.width <= static_cast<float>(usable.w) && size.height <= static_cast<float>(usable.h))
        return size;
    const float scale = std::min(static_cast<float>(usable.w) / size.width,
                                 static_cast<float>(usable.h) / size.height);
    const engine::Size fitted(std::floor(size.width * scale), std::floor(size.height * scale));
    engine::logInfo("host", "a window of " + std::to_string(static_cast<int>(size.width)) + "x" +
                                std::to_string(static_cast<int>(size.height)) +
                                " does not fit the display; opened at " +
                                std::to_string(static_cast<int>(fitted.width)) + "x" +
                                std::to_string(static_cast<int>(fitted.height)));
    return fitted;
}

}  // namespace

DesktopWindow::~DesktopWindow() {
    if (glContext_)
        SDL_GL_DeleteContext(glContext_);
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

    std::string renderer;
    const bool software = softwareOpenGl(renderer);
    const engine::Size size = fitToDisplay(o.size);
    // The GPU renderer where OpenGL is a GPU's (or where asked for); through a driver that
    // draws on the CPU, the compositor's frames are cheaper.
    const bool wantGl = o.renderer == "gl" || (o.renderer.empty() && !software);
    if (wantGl) {
        std::string why;
        if (openGl(size, o.title, why)) {
            engine::logInfo("host", "drawing with OpenGL ES 2 on \"" + renderer + "\"" +
                                        (o.renderer.empty() ? " (--renderer cpu for the CPU)" : ""));
            return true;
        }
        engine::logWarn("host", "cannot draw with OpenGL ES 2 (" + why +
                                    "): drawing with the CPU compositor");
    }
    if (software) {
        // SDL would otherwise send the window surface through a GL texture. A value the
        // player set in SDL_FRAMEBUFFER_ACCELERATION still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        engine::logDebug("host", "OpenGL renderer \"" + renderer +
                                     "\" draws on the CPU: framebuffer acceleration off");
    }
    engine::logInfo("host", std::string("drawing with the CPU compositor") +
                                (o.renderer.empty() && software
                                     ? " (OpenGL here is drawn by the CPU; --renderer gl to use it)"
                                     : ""));
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(size.width), static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    return makeCpuDrawing(error);
}

bool DesktopWindow::openGl(const engine::Size& size, const std::string& title, std::string& why) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(size.width), static_cast<int>(size.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    if (!window_) {
        why = SDL_GetError();
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // The host paces the frames itself, as it does for the CPU path.
    SDL_GL_SetSwapInterval(0);
    return true;
}

bool DesktopWindow::makeCpuDrawing(std::string& error) {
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

void DesktopWindow::swap() {
    if (window_ && glContext_)
        SDL_GL_SwapWindow(window_);
}

void DesktopWindow::dropGl() {
    if (!glContext_)
        return;
    SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
    // A window made for GL gets its frames through a renderer of its own.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_)
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
}

engine::Size DesktopWindow::pixelSize() const {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
    } else if (glContext_) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    } else if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
#ifdef LUMO_HAVE_X11
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) &&
                a.width > 0 && a.height > 0) {
                w = a.width;
                h = a.height;
            }
        }
#endif
    }
    realW_ = w;
    realH_ = h;
    return engine::Size(static_cast<float>(w), static_cast<float>(h));
}

engine::Vec2 DesktopWindow::touchToPixels(float fx, float fy) const {
    // SDL gives touches as fractions of the size it believes the window has.
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return {fx * static_cast<float>(w), fy * static_cast<float>(h)};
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
                                  uint32_t format, const std::vector<PixelRect>* changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        return;
    // Right after a resize the frame may not match the window yet: copy what overlaps and
    // leave the rest black. Only the part of the surface the window really shows counts.
    const int shownW = realW_ > 0 ? std::min(realW_, surface->w) : surface->w;
    const int shownH = realH_ > 0 ? std::min(realH_, surface->h) : surface->h;
    const int w = std::min(width, shownW), h = std::min(height, shownH);
    const bool full = !surfaceValid_ || surface->w != surfaceW_ || surface->h != surfaceH_ ||
                      w < shownW || h < shownH || !src;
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
            // the tiles that changed since the last frame are sent; where the compositor says
            // what it redrew, only that is looked at.
            auto* pixels = static_cast<uint8_t*>(surface->pixels);
            const auto pitch = static_cast<size_t>(surface->pitch);
            const std::vector<PixelRect> sent =
                changed && !full
                    ? FrameDiff::copyRects(pixels, pitch, src, srcPitch, w, h, *changed)
                    : FrameDiff::copyChanged(pixels, pitch, src, srcPitch, w, h, full);
            for (const PixelRect& r : sent)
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
                                       int strideBytes, const std::vector<PixelRect>* changed) {
    // a8r8g8b8 words, as SDL's ARGB8888. Premultiplied, which is the same as straight for
    // the opaque frames the compositor makes over its opaque clear colour.
    const auto* data = reinterpret_cast<const uint8_t*>(pixels);
    if (!renderer_) {
        if (window_)
            blitToSurface(data, width, height, static_cast<size_t>(strideBytes),
                          SDL_PIXELFORMAT_ARGB8888, changed);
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

void DesktopWindow::setTitle(const std::string& title) {
    if (window_)
        SDL_SetWindowTitle(window_, title.c_str());
}

void DesktopWindow::toggleFullscreen() {
    if (!window_)
        return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace lumo::host
