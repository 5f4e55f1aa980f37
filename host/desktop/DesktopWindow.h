#pragma once
// The SDL2 window and the way each composited frame gets into it: copied into the
// window's surface, or, where there is none, uploaded to a renderer's streaming texture.
// With the GPU renderer the window has a GL ES 2 context instead, the frame is drawn on the
// GPU and the host swaps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "host/common/FrameDiff.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Image;
}

namespace lumo::host {

class DesktopWindow {
public:
    struct Options {
        engine::Size size{576, 768};  // pixels
        std::string title = "Lumo Royal Salon";
        // GL context bits, asked of SDL before the window is made.
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
        // "cpu", "gl", or empty: gl where OpenGL is drawn by a GPU, cpu where by the CPU.
        std::string renderer;
    };

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Initialises SDL video and opens the window; false and a reason when there is no display.
    bool open(const Options& options, std::string& error);

    // The size in pixels the window really has on the display (asked of the X server where
    // there is one: without a window manager, full screen leaves the window as it was while
    // SDL believes otherwise).
    [[nodiscard]] engine::Size pixelSize() const;
    // A touchscreen position, fractions of the window as SDL gives them, in window pixels
    // with the origin at the top left.
    [[nodiscard]] engine::Vec2 touchToPixels(float fx, float fy) const;
    [[nodiscard]] unsigned windowId() const;

    // Uploads the frame (straight-alpha RGBA, rows top to bottom, as SDL textures are) and
    // presents it, scaled to the window if their sizes differ for a frame after a resize.
    // A null frame presents the clear colour.
    void present(const engine::Image* frame);
    // The compositor's own frame buffer (a8r8g8b8 words, rows top to bottom), without the
    // conversion to an Image. `changed`, when given, holds every part of the frame that
    // changed since the last one presented; only those are sent to the window.
    void presentFrameBuffer(const uint32_t* pixels, int width, int height, int strideBytes,
                            const std::vector<PixelRect>* changed = nullptr);

    // Whether frames are drawn with OpenGL ES 2 in this window's context (current on the
    // calling thread from open() on).
    [[nodiscard]] bool usesGl() const { return glContext_ != nullptr; }
    // Shows what was drawn into the GL window's framebuffer.
    void swap();
    // Gives up the GL context (the GPU renderer could not run in it): frames come from the
    // CPU compositor from now on.
    void dropGl();

    void toggleFullscreen();
    // The title bar's text (a message the player must see, such as a recording that stopped).
    void setTitle(const std::string& title);
    // The window's content was lost (exposed, resized): the next frame is sent whole.
    void invalidate();

private:
    bool ensureTexture(int width, int height, uint32_t format);
    bool openGl(const engine::Size& size, const std::string& title, std::string& why);
    bool makeCpuDrawing(std::string& error);
    void upload(const uint8_t* src, int width, int height, size_t srcPitch, uint32_t format);
    void show();
    void blitToSurface(const uint8_t* src, int width, int height, size_t srcPitch, uint32_t format,
                       const std::vector<PixelRect>* changed = nullptr);

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;  // SDL_GLContext when drawing with GL
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    uint32_t texFormat_ = 0;
    bool uploaded_ = false;
    bool videoInit_ = false;
    // What pixelSize() found last: the part of the window surface that shows.
    mutable int realW_ = 0, realH_ = 0;
    bool fullscreen_ = false;
    // The window surface holds the last frame sent, so unchanged rows need not be sent.
    bool surfaceValid_ = false;
    int surfaceW_ = 0, surfaceH_ = 0;
};

}  // namespace lumo::host
