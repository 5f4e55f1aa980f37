#pragma once
// The Renderer's draws carried out with OpenGL ES 2.0 (GLSL ES 1.00 only), so that the same
// code runs on a phone's GPU. Needs a current GL ES 2 context on the calling thread for
// its whole life (the desktop window's, or a headless EGL one).
//
// Pixels: a texture's premultiplied a8r8g8b8 words are sent as they are (bytes B, G, R, A)
// into GL's RGBA slots, and everything drawn is kept in that order, so uploads and
// read-backs need no conversion; the tint and fill colours are given in the same order, and
// only the final copy to the screen swaps red and blue. GL rows run from the top of the
// target (row 0 of a GL picture is the target's top row), as the CPU compositor's do.
//
// Sampling: the sub-rectangle of a texture is filtered as a picture of its own (bilinear,
// with transparent outside it), as pixman does: the shader clamps the coordinate inside the
// rectangle and fades the last half texel out. Translations are rounded to whole target
// pixels and a picture that is only moved is copied texel for texel.
//
// Draws are batched: consecutive draws of one texture with one blend into one target are
// one draw call. Render textures are framebuffers whose pixels are read back into the
// texture at the end of each pass; the CPU pixels stay every texture's source, so after a
// lost context (a phone's surface gone) forgetContext() and everything is sent again.

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawBackend.h"

namespace engine::gl {

class GlBackend : public DrawBackend {
public:
    // Per frame, or since the last resetStats().
    struct Stats {
        uint64_t drawCalls = 0;  // glDrawArrays
        uint64_t quads = 0;      // draws of the renderer
        uint64_t uploads = 0;    // glTexImage2D / glTexSubImage2D
        uint64_t uploadBytes = 0;
        uint64_t textureBinds = 0;
        uint64_t blendChanges = 0;
        uint64_t targetBinds = 0;  // glBindFramebuffer
        uint64_t readBacks = 0;    // glReadPixels
        uint64_t readBackBytes = 0;
    };

    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False (and why) when the context cannot run the shaders.
    [[nodiscard]] bool ok() const { return program_ != 0; }
    [[nodiscard]] const std::string& error() const { return error_; }

    void clear(const Target& target, Color4B color) override;
    void drawTexture(const Target& target, const Clip& clip, const TextureDraw& draw) override;
    void fillRect(const Target& target, const Clip& clip, const FillDraw& fill) override;
    void flush(const Target& target) override;

    // The backend's own frame: a framebuffer of that size (made or resized on demand).
    bool ensureFrame(int width, int height);
    [[nodiscard]] GLuint frameTexture() const { return frame_.tex; }
    [[nodiscard]] int frameWidth() const { return frame_.w; }
    [[nodiscard]] int frameHeight() const { return frame_.h; }
    // The frame's pixels as premultiplied a8r8g8b8 words, rows from the top.
    bool readFrame(uint32_t* out);
    // Copies the frame to the default framebuffer (the window) of that size.
    void presentFrame(int windowWidth, int windowHeight);

    // The context was lost (or is about to be destroyed): every GL name is forgotten, not
    // deleted; textures are sent again from their pixels when next drawn.
    void forgetContext();

    // A deliberately wrong blend, for showing that the comparison with the CPU compositor
    // catches one: premultiplied pictures drawn over as if their alpha were straight.
    void breakBlendingForTests(bool on) {
        brokenBlend_ = on;
        blendState_ = -1;
    }

    [[nodiscard]] const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    // Live GL textures (tests).
    [[nodiscard]] size_t textureCount() const { return textures_.size(); }

private:
    struct GlPicture {
        GLuint tex = 0;
        GLuint fbo = 0;
        int w = 0, h = 0;
        uint64_t version = 0;  // of the texture whose pixels it holds
    };
    struct Vertex {
        float x, y, u, v;
        float rx, ry, rw, rh;
        float m0, m1, m2, m3;
    };

    bool buildPrograms();
    // The GL picture of a texture, its pixels brought up to date; null when it cannot be.
    GlPicture* pictureOf(const Texture* texture);
    bool upload(GlPicture& pic, const uint32_t* bits, int w, int h, int strideBytes);
    // The GL picture a pass draws into, bound.
    GlPicture* bindTarget(const Target& target);
    void emit(const Target& target, GLuint tex, int texW, int texH, BlendMode blend,
              const Vertex quad[4]);
    void finishBatch();
    void setBlend(BlendMode blend);
    void deleteReleased();
    static void onTextureReleased(uint64_t id);

    std::string error_;
    GLuint program_ = 0, presentProgram_ = 0;
    GLint uTarget_ = -1, uTexSize_ = -1, uTex_ = -1, uPresentTex_ = -1;
    GLuint white_ = 0;  // a 1 x 1 white texture for solid fills
    GlPicture frame_;
    std::unordered_map<uint64_t, GlPicture> textures_;      // by texture id
    std::unordered_map<pixman_image_t*, GlPicture> plain_;  // targets that are no texture
    std::vector<GLuint> releasedTextures_, releasedFbos_;
    GLint maxTextureSize_ = 0;
    bool warnedTooLarge_ = false;

    // The batch being gathered.
    std::vector<Vertex> batch_;
    GLuint batchTex_ = 0;
    int batchTexW_ = 1, batchTexH_ = 1;
    BlendMode batchBlend_ = BlendMode::Normal;
    // GL state as last set.
    GLuint boundFbo_ = ~0u;
    GLuint boundTex_ = ~0u;
    int blendState_ = -1;
    bool brokenBlend_ = false;
    int viewW_ = 0, viewH_ = 0;
    std::vector<uint8_t> scratch_;
    Stats stats_;
};

}  // namespace engine::gl
