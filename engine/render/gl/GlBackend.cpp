/*
 * Draws textures and solid rectangles with GL ES 2, collecting quads on the CPU and sending them
 * as one draw call while texture, blend mode and target stay the same. A draw computes its pixel
 * bounds, gets its GPU copy through pictureOf, selects the target through bindTarget and queues
 * vertices through emit; finishBatch sends them. Queued quads do not record their target, so
 * whatever changes the framebuffer, viewport or texture contents must finish the batch first. The
 * last bound texture, framebuffer, viewport and blend mode are remembered to skip repeated GL
 * calls. Pixels stay in B, G, R, A order until the frame is presented.
 */
#include "engine/render/gl/GlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::gl {

namespace {

GlBackend* gLive = nullptr;  // the backend told of released textures

// Target y = 0 maps to clip y = -1, which is row 0 of the framebuffer. The top row of a picture is
// therefore the first row in GPU memory too, and neither uploads nor read-backs need flipping.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_rect;
attribute vec4 a_mod;
uniform vec2 u_target;
varying vec2 v_uv;
varying vec4 v_rect;
varying vec4 v_mod;
void main() {
    v_uv = a_uv;
    v_rect = a_rect;
    v_mod = a_mod;
    gl_Position = vec4(a_pos.x * 2.0 / u_target.x - 1.0, a_pos.y * 2.0 / u_target.y - 1.0,
                       0.0, 1.0);
}
)";

// v_uv: texel coordinates inside the rectangle v_rect (x, y, w, h) of the texture. The
// coordinate is clamped to the rectangle's texel centres (so no neighbour of an atlas bleeds
// in) and the last half texel outside fades to transparent, as bilinear filtering of the
// rectangle alone with nothing around it does.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
uniform vec2 u_texSize;
varying vec2 v_uv;
varying vec4 v_rect;
varying vec4 v_mod;
void main() {
    vec2 size = v_rect.zw;
    vec2 c = clamp(v_uv, vec2(0.5), max(size - vec2(0.5), vec2(0.5)));
    vec4 t = texture2D(u_tex, (v_rect.xy + c) / u_texSize);
    vec2 w = clamp(min(v_uv + vec2(0.5), size + vec2(0.5) - v_uv), 0.0, 1.0);
    gl_FragColor = t * v_mod * (w.x * w.y);
}
)";

// The window's first row is at the bottom while the frame's is at the top, so v is flipped: clip y
// = 1 reads v = 0.
const char* kPresentVertex = R"(
attribute vec2 a_pos;
varying vec2 v_uv;
void main() {
    v_uv = vec2(a_pos.x * 0.5 + 0.5, 0.5 - a_pos.y * 0.5);
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// The frame's B, G, R, A slots to the screen's R, G, B.
const char* kPresentFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(texture2D(u_tex, v_uv).bgr, 1.0);
}
)";

// Returns 0 and fills error when compilation fails; otherwise the caller owns the shader.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint okay = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okay);
    if (!okay) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns 0 and fills error when either shader or the link fails. Attributes get locations 0, 1, 2
// ... in list order, and finishBatch relies on that order for its vertex layout.
GLuint link(const char* vs, const char* fs, std::string& error,
            std::initializer_list<const char*> attributes) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!f) {
        if (v)
            glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    GLuint i = 0;
    // Locations take effect at link time, so they are bound before glLinkProgram.
    for (const char* a : attributes)
        glBindAttribLocation(p, i++, a);
    glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint okay = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &okay);
    if (!okay) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("the shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The same 16.16 steps as the CPU compositor, so both call the same transforms identity.
double quantise(double v) {
    // Rounds to the nearest 1/65536: 1.000001 becomes 65536.07 / 65536, rounded to exactly 1, so
    // such a scale takes the identity path in drawTexture.
    return std::round(std::clamp(v, -32767.0, 32767.0) * 65536.0) / 65536.0;
}

}  // namespace

// Needs a current GL context. If the programs cannot be built, program_ stays 0 and the drawing,
// reading and presenting methods return without touching GL.
GlBackend::GlBackend() {
    if (!buildPrograms())
        return;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // One white texel lets fillRect use the same shader and batch as pictures, the colour coming
    // from the vertices alone.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint32_t white = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, p, GL_NEAREST);
    for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The backend made last is the one told of released textures.
    gLive = this;
    Texture::setReleaseListener(&GlBackend::onTextureReleased);
}

GlBackend::~GlBackend() {
    // An older backend must not unregister a newer one that has taken over the listener.
    if (gLive == this) {
        Texture::setReleaseListener(nullptr);
        gLive = nullptr;
    }
    // After forgetContext the program is 0 too, so no name of a lost context is deleted here.
    if (!program_)
        return;
    deleteReleased();
    auto drop = [](GlPicture& p) {
        if (p.fbo)
            glDeleteFramebuffers(1, &p.fbo);
        if (p.tex)
            glDeleteTextures(1, &p.tex);
        p = {};
    };
    for (auto& [id, pic] : textures_)
        drop(pic);
    for (auto& [img, pic] : plain_)
        drop(pic);
    drop(frame_);
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
    glDeleteProgram(presentProgram_);
}

// Both programs exist or neither does, so testing program_ alone is enough elsewhere.
bool GlBackend::buildPrograms() {
    program_ = link(kVertexShader, kFragmentShader, error_, {"a_pos", "a_uv", "a_rect", "a_mod"});
    if (!program_)
        return false;
    presentProgram_ = link(kPresentVertex, kPresentFragment, error_, {"a_pos"});
    if (!presentProgram_) {
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    uTarget_ = glGetUniformLocation(program_, "u_target");
    uTexSize_ = glGetUniformLocation(program_, "u_texSize");
    uTex_ = glGetUniformLocation(program_, "u_tex");
    uPresentTex_ = glGetUniformLocation(presentProgram_, "u_tex");
    return true;
}

void GlBackend::onTextureReleased(uint64_t id) {
    // The context may not be current here: the names are deleted at the next draw.
    if (!gLive)
        return;
    auto it = gLive->textures_.find(id);
    if (it == gLive->textures_.end())
        return;
    if (it->second.tex)
        gLive->releasedTextures_.push_back(it->second.tex);
    if (it->second.fbo)
        gLive->releasedFbos_.push_back(it->second.fbo);
    if (gLive->batchTex_ == it->second.tex)
        gLive->finishBatch();
    gLive->textures_.erase(it);
}

// Deletes the names queued by onTextureReleased. GL may hand out a deleted name again, so the
// remembered bindings are reset to ~0u; otherwise a new object with the old number would seem to
// be bound already.
void GlBackend::deleteReleased() {
    if (!releasedFbos_.empty()) {
        glDeleteFramebuffers(static_cast<GLsizei>(releasedFbos_.size()), releasedFbos_.data());
        boundFbo_ = ~0u;
    }
    if (!releasedTextures_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(releasedTextures_.size()), releasedTextures_.data());
        boundTex_ = ~0u;
    }
    releasedFbos_.clear();
    releasedTextures_.clear();
}

// Drops every name without calling GL, since the names mean nothing once their context is gone.
// Queued quads are discarded rather than drawn.
void GlBackend::forgetContext() {
    batch_.clear();
    textures_.clear();
    plain_.clear();
    releasedTextures_.clear();
    releasedFbos_.clear();
    frame_ = {};
    white_ = 0;
    program_ = presentProgram_ = 0;
    boundFbo_ = boundTex_ = ~0u;
    // -1 matches neither blend mode, so the next setBlend sets the function whatever it is.
    blendState_ = -1;
}

// Sends a whole picture, making the GL texture on first use. With null bits it only reserves
// storage, as ensureFrame does. Sizes below 1 or above the GPU's limit are refused, with the
// warning given once per backend.
bool GlBackend::upload(GlPicture& pic, const uint32_t* bits, int w, int h, int strideBytes) {
    if (w < 1 || h < 1 || w > maxTextureSize_ || h > maxTextureSize_) {
        if (!warnedTooLarge_)
            logWarn("gl", "a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                              " is larger than the GPU's largest texture (" +
                              std::to_string(maxTextureSize_) + "): not drawn");
        warnedTooLarge_ = true;
        return false;
    }
    // Queued quads may sample this texture, and must see its pixels before they are replaced.
    finishBatch();
    if (!pic.tex) {
        glGenTextures(1, &pic.tex);
        glBindTexture(GL_TEXTURE_2D, pic.tex);
        // The default minifying filter expects mipmaps, and GL ES 2 samples sizes that are not
        // powers of two only with clamped edges.
        for (GLenum p : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, p, GL_LINEAR);
        for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, p, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, pic.tex);
    }
    boundTex_ = pic.tex;
    ++stats_.textureBinds;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(bits);
    // GL ES 2 has no row length setting, so padded rows are packed first: at width 5 and a stride
    // of 32 bytes, 20 bytes of each row are kept.
    if (bits && strideBytes != w * 4) {
        scratch_.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(scratch_.data() + static_cast<size_t>(y) * w * 4,
                        src + static_cast<size_t>(y) * strideBytes, static_cast<size_t>(w) * 4);
        src = scratch_.data();
    }
    // Errors left by earlier calls are cleared, so that the check below speaks of this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, src);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        // The picture is left out; the CPU pixels stay, so it is tried again when drawn.
        logWarn("gl", "no GPU memory for a picture of " + std::to_string(w) + " x " +
                          std::to_string(h) + ": not drawn");
        glDeleteTextures(1, &pic.tex);
        if (pic.fbo)
            glDeleteFramebuffers(1, &pic.fbo);
        pic = {};
        boundTex_ = boundFbo_ = ~0u;
        return false;
    }
    // A framebuffer made for the old size is dropped; bindTarget makes another when the picture is
    // next drawn into.
    if (pic.fbo && (pic.w != w || pic.h != h)) {
        glDeleteFramebuffers(1, &pic.fbo);
        pic.fbo = 0;
        boundFbo_ = ~0u;
    }
    pic.w = w;
    pic.h = h;
    ++stats_.uploads;
    stats_.uploadBytes += static_cast<uint64_t>(w) * h * 4;
    return true;
}

// Gives the up-to-date GPU copy of a texture, or null when it cannot be uploaded. An unchanged
// version and size cost nothing, a known changed rectangle is sent alone, and anything else sends
// the whole picture.
GlBackend::GlPicture* GlBackend::pictureOf(const Texture* texture) {
    deleteReleased();
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    GlPicture& pic = textures_[texture->id()];
    if (pic.tex && pic.version == texture->version() && pic.w == w && pic.h == h)
        return &pic;
    Texture::PixelRect changed;
    if (pic.tex && pic.w == w && pic.h == h && texture->changedSince(pic.version, changed)) {
        // Only the rectangle painted since: rows are sent whole when it spans them.
        finishBatch();
        glBindTexture(GL_TEXTURE_2D, pic.tex);
        boundTex_ = pic.tex;
        ++stats_.textureBinds;
        const uint32_t* first = texture->data() + static_cast<size_t>(changed.y) * w;
        // From half the width up, whole rows go straight from the texture's memory without a copy.
        // In a texture 100 wide, a change 60 wide sends full rows, while one 30 wide is packed
        // into scratch_ first.
        if (changed.w * 2 >= w) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, changed.y, w, changed.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            first);
            stats_.uploadBytes += static_cast<uint64_t>(w) * changed.h * 4;
        } else {
            scratch_.resize(static_cast<size_t>(changed.w) * changed.h * 4);
            for (int y = 0; y < changed.h; ++y)
                std::memcpy(scratch_.data() + static_cast<size_t>(y) * changed.w * 4,
                            first + static_cast<size_t>(y) * w + changed.x,
                            static_cast<size_t>(changed.w) * 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed.x, changed.y, changed.w, changed.h, GL_RGBA,
                            GL_UNSIGNED_BYTE, scratch_.data());
            stats_.uploadBytes += static_cast<uint64_t>(changed.w) * changed.h * 4;
        }
        ++stats_.uploads;
    } else if (!upload(pic, texture->data(), w, h, texture->stride())) {
        // The empty entry is removed, so the next draw starts again from nothing; pic must not be
        // used after this.
        textures_.erase(texture->id());
        return nullptr;
    }
    pic.version = texture->version();
    return &pic;
}

// Makes the target's framebuffer and viewport current and returns its picture, or null when it has
// no storage or cannot be drawn into. A target without an image is the frame, which ensureFrame
// must have made before.
GlBackend::GlPicture* GlBackend::bindTarget(const Target& target) {
    GlPicture* pic = nullptr;
    if (!target.image) {
        pic = &frame_;
    } else if (target.texture) {
        pic = pictureOf(target.texture);
    } else {
        // A picture that is no texture: its pixels are sent for this pass, read back at its end.
        auto it = plain_.find(target.image);
        if (it == plain_.end()) {
            GlPicture fresh;
            if (!upload(fresh, pixman_image_get_data(target.image), target.width, target.height,
                        pixman_image_get_stride(target.image)))
                return nullptr;
            it = plain_.emplace(target.image, fresh).first;
        }
        pic = &it->second;
    }
    if (!pic || !pic->tex)
        return nullptr;
    // Framebuffers are made only for pictures that are drawn into, as most textures are just
    // sampled.
    if (!pic->fbo) {
        finishBatch();
        glGenFramebuffers(1, &pic->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, pic->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pic->tex, 0);
        boundFbo_ = pic->fbo;
        ++stats_.targetBinds;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logError("gl", "a picture cannot be drawn into on this GPU");
            return nullptr;
        }
    }
    if (boundFbo_ != pic->fbo) {
        // The queued quads belong to the framebuffer still bound, so they are drawn before the
        // switch.
        finishBatch();
        glBindFramebuffer(GL_FRAMEBUFFER, pic->fbo);
        boundFbo_ = pic->fbo;
        ++stats_.targetBinds;
    }
    if (viewW_ != pic->w || viewH_ != pic->h) {
        // finishBatch takes the target size for the shader from viewW_ and viewH_, so the batch
        // has to go out before these change.
        finishBatch();
        glViewport(0, 0, pic->w, pic->h);
        viewW_ = pic->w;
        viewH_ = pic->h;
    }
    return pic;
}

// Keeps the frame while the size is the same. A new size gives it fresh storage with undefined
// contents, to be cleared or drawn over.
bool GlBackend::ensureFrame(int width, int height) {
    if (!program_)
        return false;
    if (frame_.tex && frame_.w == width && frame_.h == height)
        return true;
    return upload(frame_, nullptr, width, height, width * 4);
}

void GlBackend::setBlend(BlendMode blend) {
    const int want = blend == BlendMode::Additive ? 1 : 0;
    // Blending state persists in GL, so the call is made only when the mode differs from the last
    // one set.
    if (blendState_ == want)
        return;
    if (want)
        glBlendFunc(GL_ONE, GL_ONE);  // saturates, as pixman's ADD
    else if (brokenBlend_)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied over
    blendState_ = want;
    ++stats_.blendChanges;
}

// Sends the queued quads to the framebuffer now bound and empties the queue; it does nothing when
// the queue is empty. Programs and vertex pointers are set each time because presentFrame uses its
// own.
void GlBackend::finishBatch() {
    if (batch_.empty())
        return;
    glUseProgram(program_);
    glUniform2f(uTarget_, static_cast<float>(viewW_), static_cast<float>(viewH_));
    glUniform2f(uTexSize_, static_cast<float>(batchTexW_), static_cast<float>(batchTexH_));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    if (boundTex_ != batchTex_) {
        glBindTexture(GL_TEXTURE_2D, batchTex_);
        boundTex_ = batchTex_;
        ++stats_.textureBinds;
    }
    setBlend(batchBlend_);
    // With no buffer bound, the pointers below are addresses in batch_. GL reads them during
    // glDrawArrays, so the vector is cleared only afterwards.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const float*>(batch_.data());
    constexpr GLsizei stride = sizeof(Vertex);
    const int sizes[4] = {2, 2, 4, 4};
    int offset = 0;
    // Each vertex is read as position, texture coordinate, rectangle and colour factor, at float
    // offsets 0, 2, 4 and 8. The order of Vertex's fields has to agree with this and with the
    // attribute list in buildPrograms.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, base + offset);
        offset += sizes[i];
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++stats_.drawCalls;
    batch_.clear();
}

// Queues one quad for the target that bindTarget selected just before. Corners run around the
// outline, so that 0, 1, 2 and 0, 2, 3 form its two triangles.
void GlBackend::emit(const Target& target, GLuint tex, int texW, int texH, BlendMode blend,
                     const Vertex quad[4]) {
    (void)target;
    // This comes before the batch fields are overwritten, as finishBatch draws the old quads with
    // the old texture and blend mode.
    if (!batch_.empty() && (batchTex_ != tex || batchBlend_ != blend))
        finishBatch();
    batchTex_ = tex;
    batchTexW_ = texW;
    batchTexH_ = texH;
    batchBlend_ = blend;
    for (int i : {0, 1, 2, 0, 2, 3})
        batch_.push_back(quad[i]);
    ++stats_.quads;
}

void GlBackend::clear(const Target& target, Color4B color) {
    if (!program_ || !bindTarget(target))
        return;
    // Quads queued earlier are drawn first, or they would appear on top of the cleared target.
    finishBatch();
    // Opaque red at alpha 128 gives a = 0.502 and clears to (0, 0, 0.502, 0.502), red being in the
    // third slot.
    const float a = color.a / 255.f;
    // Premultiplied, in the B, G, R, A slots.
    glClearColor(color.b / 255.f * a, color.g / 255.f * a, color.r / 255.f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlBackend::drawTexture(const Target& target, const Clip& clip, const TextureDraw& d) {
    if (!program_)
        return;
    // Texture rectangle pixel (u, v) (v down) -> target pixel: x = a u + c v + tx,
    // y = b u + d v + ty, rows from the top; the translation in whole pixels.
    const AffineTransform& w = d.toWindow;
    // The window's y goes up while texture and target rows go down. Flipping both sides negates b
    // and c and leaves a and d as they are.
    const double a = quantise(w.a), b = quantise(-w.b), c = quantise(-w.c), dd = quantise(w.d);
    const double det = a * dd - b * c;
    // A picture flattened to a line or a point covers nothing and has no inverse.
    if (std::abs(det) < 1e-9)
        return;
    // The picture's top left corner is (0, rh) in local coordinates. With no scaling, rh = 40, ty
    // = 100 and a target 600 high, its first row is 600 - 140 = 460.
    const double ftx = static_cast<double>(w.c) * d.rh + w.tx;
    const double fty = target.height - (static_cast<double>(w.d) * d.rh + w.ty);
    // The clamp keeps the value within what lround can return, even where long has 32 bits.
    const double tx = static_cast<double>(std::lround(std::clamp(ftx, -1e9, 1e9)));
    const double ty = static_cast<double>(std::lround(std::clamp(fty, -1e9, 1e9)));
    const bool identity = a == 1 && dd == 1 && b == 0 && c == 0;
    double x0, y0, x1, y1;
    if (identity) {
        x0 = tx;
        y0 = ty;
        x1 = tx + d.rw;
        y1 = ty + d.rh;
    } else {
        // Offsets of the four corners from the top left one; their extremes give the bounding box.
        const double xs[4] = {0, a * d.rw, c * d.rh, a * d.rw + c * d.rh};
        const double ys[4] = {0, b * d.rw, dd * d.rh, b * d.rw + dd * d.rh};
        // The small margin absorbs rounding noise: a right edge at 10.0000001 ends at 10 instead
        // of taking in an eleventh column.
        x0 = tx + std::floor(*std::min_element(xs, xs + 4) + 1e-6);
        y0 = ty + std::floor(*std::min_element(ys, ys + 4) + 1e-6);
        x1 = tx + std::ceil(*std::max_element(xs, xs + 4) - 1e-6);
        y1 = ty + std::ceil(*std::max_element(ys, ys + 4) - 1e-6);
    }
    // Clipping shrinks the quad itself, so no scissor change splits the batch. Texture coordinates
    // are computed from the clipped corners, which keeps the picture in place.
    x0 = std::max<double>(x0, clip.x0);
    y0 = std::max<double>(y0, clip.y0);
    x1 = std::min<double>(x1, clip.x1);
    y1 = std::min<double>(y1, clip.y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Target pixel (x, y) -> texture rectangle pixel, by the inverse of the linear part.
    const double ia = dd / det, ib = -b / det, ic = -c / det, id = a / det;
    // At scale 2, ia is 2 / 4 = 0.5, so a corner clipped 10 pixels into the picture starts at
    // texel 5.
    auto uv = [&](double x, double y, float& u, float& v) {
        const double px = x - tx, py = y - ty;
        u = static_cast<float>(ia * px + ic * py);
        v = static_cast<float>(ib * px + id * py);
    };
    // The source is fetched before the target is selected; if either fails, nothing is queued.
    GlPicture* pic = pictureOf(d.texture);
    if (!pic || !bindTarget(target))
        return;
    const float op = d.opacity / 255.f;
    // Tint in the B, G, R slots, times the opacity; alpha by the opacity alone.
    const float m0 = d.color.b / 255.f * op, m1 = d.color.g / 255.f * op,
                m2 = d.color.r / 255.f * op;
    Vertex q[4];
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        q[i].x = static_cast<float>(xs[i]);
        q[i].y = static_cast<float>(ys[i]);
        uv(xs[i], ys[i], q[i].u, q[i].v);
        // The rectangle and colour factors are equal at all four corners, so interpolation hands
        // them to the fragment shader unchanged.
        q[i].rx = static_cast<float>(d.rx);
        q[i].ry = static_cast<float>(d.ry);
        q[i].rw = static_cast<float>(d.rw);
        q[i].rh = static_cast<float>(d.rh);
        q[i].m0 = m0;
        q[i].m1 = m1;
        q[i].m2 = m2;
        q[i].m3 = op;
    }
    emit(target, pic->tex, pic->w, pic->h, d.blend, q);
}

// Fills a local rectangle of f.size, placed by f.toWindow, as a quad of the white texel. Its
// bounds are found from the four transformed corners and then clipped as in drawTexture.
void GlBackend::fillRect(const Target& target, const Clip& clip, const FillDraw& f) {
    if (!program_ || !bindTarget(target))
        return;
    const float al = f.color.a / 255.f;
    Vertex q[4];
    // Transforms a local point to the window and turns y over to count rows from the top.
    auto toTarget = [&](float x, float y, double& ox, double& oy) {
        const Vec2 p = f.toWindow.apply(Vec2(x, y));
        ox = p.x;
        oy = static_cast<double>(target.height) - p.y;
    };
    double px[4], py[4];
    toTarget(0, 0, px[0], py[0]);
    toTarget(f.size.width, 0, px[1], py[1]);
    toTarget(f.size.width, f.size.height, px[2], py[2]);
    toTarget(0, f.size.height, px[3], py[3]);
    double x0 = *std::min_element(px, px + 4), x1 = *std::max_element(px, px + 4);
    double y0 = *std::min_element(py, py + 4), y1 = *std::max_element(py, py + 4);
    const bool axisAligned = f.toWindow.b == 0 && f.toWindow.c == 0;
    // Edges go to the nearest pixel: 10.4 to 20.6 fills columns 10 to 20. Two rectangles sharing
    // an edge round it alike, leaving no gap or overlap between them.
    if (axisAligned) {
        x0 = static_cast<double>(std::lround(x0));
        y0 = static_cast<double>(std::lround(y0));
        x1 = static_cast<double>(std::lround(x1));
        y1 = static_cast<double>(std::lround(y1));
    } else {
        // A turned rectangle takes every pixel it touches, and the shader fades out those outside
        // it.
        x0 = std::floor(x0);
        y0 = std::floor(y0);
        x1 = std::ceil(x1);
        y1 = std::ceil(y1);
    }
    x0 = std::max<double>(x0, clip.x0);
    y0 = std::max<double>(y0, clip.y0);
    x1 = std::min<double>(x1, clip.x1);
    y1 = std::min<double>(y1, clip.y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    // A solid rectangle is the white texel stretched over the local rectangle, so a rotated
    // one fades out over its edges as a filtered picture does (the CPU's triangles are
    // anti-aliased); an axis-aligned one covers whole pixels.
    const AffineTransform inv = f.toWindow.inverted();
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        q[i].x = static_cast<float>(xs[i]);
        q[i].y = static_cast<float>(ys[i]);
        // The same middle point at each corner keeps the coordinate away from the fading edges, so
        // the colour is even over the quad.
        if (axisAligned) {
            q[i].u = f.size.width / 2;
            q[i].v = f.size.height / 2;
        } else {
            const Vec2 l = inv.apply(
                Vec2(static_cast<float>(xs[i]), static_cast<float>(target.height - ys[i])));
            q[i].u = l.x;
            // Local y goes up but v goes down from the top edge, hence the subtraction from the
            // height.
            q[i].v = f.size.height - l.y;
        }
        q[i].rx = 0;
        q[i].ry = 0;
        q[i].rw = f.size.width;
        q[i].rh = f.size.height;
        q[i].m0 = f.color.b / 255.f * al;
        q[i].m1 = f.color.g / 255.f * al;
        q[i].m2 = f.color.r / 255.f * al;
        q[i].m3 = al;
    }
    // The white texture is 1 x 1 and clamped, so any coordinate reads white, even though the
    // rectangle may be far larger than one texel.
    emit(target, white_, 1, 1, f.blend, q);
}

// Ends a pass on a target. The target is bound even if nothing is queued, because glReadPixels
// reads the framebuffer that is current.
void GlBackend::flush(const Target& target) {
    if (!program_)
        return;
    GlPicture* pic = bindTarget(target);
    finishBatch();
    if (!pic || !target.image)
        return;  // the frame stays on the GPU until asked for
    // A picture of pixels gets the result back, so the CPU sees what was drawn.
    uint32_t* bits = pixman_image_get_data(target.image);
    const int stride = pixman_image_get_stride(target.image);
    // Rows are read straight into the image when they are contiguous; otherwise they go through
    // scratch_, which leaves the padding bytes alone.
    if (stride == pic->w * 4) {
        glReadPixels(0, 0, pic->w, pic->h, GL_RGBA, GL_UNSIGNED_BYTE, bits);
    } else {
        scratch_.resize(static_cast<size_t>(pic->w) * pic->h * 4);
        glReadPixels(0, 0, pic->w, pic->h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
        for (int y = 0; y < pic->h; ++y)
            std::memcpy(reinterpret_cast<uint8_t*>(bits) + static_cast<size_t>(y) * stride,
                        scratch_.data() + static_cast<size_t>(y) * pic->w * 4,
                        static_cast<size_t>(pic->w) * 4);
    }
    ++stats_.readBacks;
    stats_.readBackBytes += static_cast<uint64_t>(pic->w) * pic->h * 4;
    if (target.texture) {
        // The render texture marks its pixels changed right after: that version is this one.
        pic->version = target.texture->version() + 1;
    } else {
        glDeleteFramebuffers(1, &pic->fbo);
        glDeleteTextures(1, &pic->tex);
        boundFbo_ = boundTex_ = ~0u;
        // This ends the life of the picture pic points to, so it comes last.
        plain_.erase(target.image);
    }
}

// Copies the frame to out, top row first and without padding; out must hold width x height pixels.
// Returns false until something has bound the frame as a target, since its framebuffer is made
// then.
bool GlBackend::readFrame(uint32_t* out) {
    if (!program_ || !frame_.fbo)
        return false;
    finishBatch();
    if (boundFbo_ != frame_.fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
        boundFbo_ = frame_.fbo;
        ++stats_.targetBinds;
    }
    glReadPixels(0, 0, frame_.w, frame_.h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    ++stats_.readBacks;
    stats_.readBackBytes += static_cast<uint64_t>(frame_.w) * frame_.h * 4;
    return true;
}

// Draws the finished frame into the window's own framebuffer, number 0. Swapping the buffers is
// left to the caller.
void GlBackend::presentFrame(int windowWidth, int windowHeight) {
    if (!program_ || !frame_.tex)
        return;
    finishBatch();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFbo_ = 0;
    ++stats_.targetBinds;
    glViewport(0, 0, windowWidth, windowHeight);
    // No picture has size 0, so the next bindTarget sets the viewport again.
    viewW_ = viewH_ = 0;
    // The frame replaces what the window held; its alpha must not mix with it.
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(presentProgram_);
    glUniform1i(uPresentTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.tex);
    boundTex_ = frame_.tex;
    // The frame over the whole window (the frame is made at the window's size).
    const float quad[12] = {-1, 1, 1, 1, 1, -1, -1, 1, 1, -1, -1, -1};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // This program reads only attribute 0, and the others still point at old batch memory.
    // finishBatch enables and points all four again.
    for (GLuint i = 1; i < 4; ++i)
        glDisableVertexAttribArray(i);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
    // Batches count on blending being on, as setBlend only chooses the function.
    glEnable(GL_BLEND);
}

}  // namespace engine::gl
