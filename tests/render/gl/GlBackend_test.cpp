// The GPU backend against the CPU compositor on small scenes of every kind of draw: the same
// calls through a pixman Renderer and through GlBackend (Mesa's software GL ES 2 through
// EGL, no display), compared channel by channel. A deliberately wrong blend must fail the
// same comparison, with a difference picture written.

#include "engine/render/gl/GlBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/EglContext.h"
#include "support/EngineTest.h"
#include "support/TestTextures.h"

namespace {

using engine::AffineTransform;
using engine::BlendMode;
using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::RefPtr;
using engine::Renderer;
using engine::Texture;
using engine::gl::GlBackend;

// cpu(), gpu() and writeDifference() share this size, so two frames can be compared word by word.
constexpr int kW = 96, kH = 80;
// As in render.gl_matches_cpu: filtering in floating point against pixman's 7-bit weights.
constexpr int kTolerance = 6;

using Scene = std::function<void(Renderer&)>;

// A picture with soft, half-transparent edges and colour everywhere, so that blending,
// filtering and tint all show.
Texture* softPicture(int w, int h) {
    // r is 0 at the centre and 1 at the middle of a side, so the picture is opaque up to r = 0.2,
    // has an alpha of about 51 at the middle of a side (0.2 * 255) and is fully transparent in the
    // corners. Blue jumps by 37 from pixel to pixel, which makes a slightly misplaced sample
    // visible.
    return testing_support::makeTexture(w, h, [w, h](int x, int y) {
        const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy) * 2;
        const auto a = static_cast<uint8_t>(std::clamp(1.2f - r, 0.f, 1.f) * 255);
        return Color4B{static_cast<uint8_t>(40 + 200 * x / w),
                       static_cast<uint8_t>(220 - 150 * y / h),
                       static_cast<uint8_t>((x * 37 + y * 11) % 256), a};
    });
}

// With the default angle and scale this is a pure translation, which the moved-only case needs for
// its tolerance of 0.
AffineTransform at(float x, float y, float degrees = 0, float scale = 1) {
    return AffineTransform::translation(x, y) * AffineTransform::rotationClockwise(degrees) *
           AffineTransform::scaling(scale, scale);
}

struct Picture {
    std::vector<uint32_t> words;  // premultiplied a8r8g8b8, rows from the top
};

// The EGL context is opened once and shared by the suite, while the GlBackend is made anew for
// each test, so upload counters, texture copies and a broken blend mode do not carry over.
class GlBackendTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() {
        context_ = new engine::gl::EglContext;
        std::string error;
        // A failure is kept rather than asserted here, so that SetUp() can report the reason in
        // each test.
        opened_ = context_->open(error);
        if (!opened_)
            openError_ = error;
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp() skips the test body, but TearDown() still runs, possibly
        // without a backend or textures; resetting null pointers there does nothing.
        ASSERT_TRUE(opened_) << "no GL ES 2 context: " << openError_;
        backend_ = std::make_unique<GlBackend>();
        ASSERT_TRUE(backend_->ok()) << backend_->error();
        picture_ = softPicture(40, 30);
        // Three pictures side by side in one atlas: drawing the middle one must not filter
        // in its neighbours.
        atlas_ = testing_support::makeTexture(60, 20, [](int x, int) {
            return x < 20   ? Color4B{255, 0, 0, 255}
                   : x < 40 ? Color4B{20, 200, 90, 200}
                            : Color4B{0, 0, 255, 255};
        });
    }
    void TearDown() override {
        // The installed backend is a static setting of Renderer, so it is taken out before the
        // object goes; otherwise a test that stopped half-way would leave a dangling pointer
        // behind.
        Renderer::setBackend(nullptr);
        backend_.reset();
        picture_ = nullptr;
        atlas_ = nullptr;
        EngineTest::TearDown();
    }

    static Picture cpu(const Scene& scene) {
        Picture p;
        p.words.assign(static_cast<size_t>(kW) * kH, 0);
        // pixman draws straight into p.words, with a stride of 96 * 4 = 384 bytes, so the vector
        // must not be resized until the image is released. The inner block ends the Renderer
        // before that.
        pixman_image_t* img =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, p.words.data(), kW * 4);
        {
            Renderer r(img, nullptr);
            r.clear(Color4B{30, 40, 50, 255});
            scene(r);
            r.flush();
        }
        pixman_image_unref(img);
        return p;
    }
    Picture gpu(const Scene& scene) {
        Picture p;
        p.words.assign(static_cast<size_t>(kW) * kH, 0);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // From here on the background and the calls must stay the same as in cpu(), or the
        // comparison means nothing.
        EXPECT_TRUE(backend_->ensureFrame(kW, kH));
        {
            Renderer r(backend_.get(), kW, kH);
            r.clear(Color4B{30, 40, 50, 255});
            scene(r);
            r.flush();
        }
        EXPECT_TRUE(backend_->readFrame(p.words.data()));
        return p;
    }

    static int largestDifference(const Picture& a, const Picture& b) {
        int worst = 0;
        // Takes the words apart byte by byte: blue, green, red, then alpha. The casts to int keep
        // the subtraction from wrapping. For 0xff102030 against 0xff102733 the differences are 3,
        // 7, 0 and 0, so the result is 7, just beyond kTolerance. The second picture must be at
        // least as long as the first.
        for (size_t i = 0; i < a.words.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((a.words[i] >> shift) & 0xff) -
                                                 int((b.words[i] >> shift) & 0xff)));
        return worst;
    }

    // The two pictures and their difference (red where beyond the tolerance).
    static void writeDifference(const std::string& name, const Picture& a, const Picture& b) {
        const std::filesystem::path dir =
            std::filesystem::path(LUMO_BINARY_DIR) / "test-output" / "render_gl";
        std::filesystem::create_directories(dir);
        auto save = [&](const std::string& file, const std::vector<uint32_t>& words) {
            RefPtr<engine::Image> img = engine::Image::createWithRGBA(kW, kH);
            // The words are premultiplied while the image takes straight RGBA, hence the
            // conversion before saving.
            engine::unpremultiplyARGB(words.data(), img->getData(), words.size());
            img->saveToFile((dir / file).string());
        };
        std::vector<uint32_t> diff(a.words.size());
        for (size_t i = 0; i < diff.size(); ++i) {
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = std::max(d, std::abs(int((a.words[i] >> shift) & 0xff) -
                                         int((b.words[i] >> shift) & 0xff)));
            // A difference of 7 gives a red of 135, and from 127 on it stays at 255. Elsewhere the
            // CPU's colours are faded: the shift quarters each channel, the mask drops the bits
            // that slid in from the channel above, and the 0xa0 leaves values from 160 to 191.
            // Both kinds are opaque, so save() does not alter their colours.
            diff[i] = d > kTolerance
                          ? 0xff000000u | (uint32_t(std::min(255, 128 + d)) << 16)
                          : 0xff000000u | 0x00a0a0a0u | ((a.words[i] >> 2) & 0x003f3f3fu);
        }
        save(name + ".cpu.png", a.words);
        save(name + ".gl.png", b.words);
        save(name + ".diff.png", diff);
    }

    static engine::gl::EglContext* context_;
    static bool opened_;
    static std::string openError_;
    std::unique_ptr<GlBackend> backend_;
    RefPtr<Texture> picture_, atlas_;
};

engine::gl::EglContext* GlBackendTest::context_ = nullptr;
bool GlBackendTest::opened_ = false;
std::string GlBackendTest::openError_;

TEST_F(GlBackendTest, EveryKindOfDrawMatchesTheCompositor) {
    // The scenes copy these raw pointers; picture_ and atlas_ hold the textures for as long as the
    // cases run.
    const Texture* pic = picture_.get();
    const Texture* atlas = atlas_.get();
    struct Case {
        const char* name;
        Scene scene;
        int most;  // the largest difference allowed
    };
    // Two of these scenes depend on their order of calls. The clip rectangles overlap in x 20 to
    // 60 and y 10 to 30, and the last picture there starts at (60, 50), wholly outside the outer
    // clip, so it shows only once both clips are popped. Additive draws come after an ordinary
    // one, so they have more than the plain background to add to.
    const Case cases[] = {
        {"moved only: copied texel for texel", [=](Renderer& r) { r.drawTexture(pic, at(10, 12)); },
         0},
        {"an atlas picture, its neighbours not filtered in",
         [=](Renderer& r) {
             r.drawTexture(atlas, Rect(20, 0, 20, 20), at(30, 20, 0, 2.3f));
             r.drawTexture(atlas, Rect(20, 0, 20, 20), at(50, 40, 33, 1.4f));
         },
         kTolerance},
        {"scaled, tinted and half opaque",
         [=](Renderer& r) {
             r.drawTexture(pic, at(5, 8, 0, 1.7f), 170, Color3B{255, 120, 40});
         },
         kTolerance},
        {"rotated, over and additive",
         [=](Renderer& r) {
             r.drawTexture(pic, at(30, 10, 27), 255);
             r.drawTexture(pic, at(40, 20, -50, 0.8f), 200, Color3B::white(), BlendMode::Additive);
             r.drawTexture(pic, at(20, 30), 255, Color3B{90, 255, 255}, BlendMode::Additive);
         },
         kTolerance},
        {"clipped, nested clips",
         [=](Renderer& r) {
             r.pushClip(Rect(10, 10, 50, 40));
             r.pushClip(Rect(20, 0, 60, 30));
             r.drawTexture(pic, at(5, 5, 15, 1.5f));
             r.popClip();
             r.drawTexture(pic, at(30, 30));
             r.popClip();
             r.drawTexture(pic, at(60, 50));
         },
         kTolerance},
        {"solid rectangles, straight and turned",
         [=](Renderer& r) {
             r.fillRect({40, 20}, at(10, 10), Color4B{255, 200, 0, 160});
             r.fillRect({30, 30}, at(60, 20, 20), Color4B{0, 120, 255, 255});
             r.fillRect({50, 12}, at(20, 50), Color4B{255, 255, 255, 90}, BlendMode::Additive);
         },
         // The CPU rasterises turned rectangles' edges; the GPU fades them over a pixel.
         kTolerance},
    };
    for (const Case& c : cases) {
        const Picture a = cpu(c.scene), b = gpu(c.scene);
        const int d = largestDifference(a, b);
        EXPECT_LE(d, c.most) << c.name;
        if (d > c.most)
            writeDifference("case", a, b);
    }
}

TEST_F(GlBackendTest, ABrokenBlendModeFailsTheComparisonAndWritesADifferencePicture) {
    const Texture* pic = picture_.get();
    const Scene scene = [=](Renderer& r) {
        r.drawTexture(pic, at(10, 12));
        r.drawTexture(pic, at(40, 30, 20, 1.3f), 220);
    };
    const Picture a = cpu(scene);
    // The intact comparison comes first, so that the failure below can be put down to the blend
    // mode alone. The second picture overlaps the first and both are partly transparent, so
    // blending decides many pixels.
    ASSERT_LE(largestDifference(a, gpu(scene)), kTolerance);
    backend_->breakBlendingForTests(true);
    const Picture broken = gpu(scene);
    EXPECT_GT(largestDifference(a, broken), kTolerance);
    writeDifference("broken-blend", a, broken);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LUMO_BINARY_DIR) / "test-output" /
                                        "render_gl" / "broken-blend.diff.png"));
}

TEST_F(GlBackendTest, APaintedRectangleIsSentAgainAndTheRestKept) {
    // A paint canvas: drawn, a stroke's rectangle painted, drawn again. The GPU copy must
    // show the stroke (a stale copy fails) and keep the rest.
    RefPtr<Texture> canvas = softPicture(48, 40);
    const Scene scene = [&](Renderer& r) { r.drawTexture(canvas.get(), at(20, 20, 0, 1.25f)); };
    // This first frame also gives the backend its copy of the canvas, without which nothing could
    // go stale below.
    ASSERT_LE(largestDifference(cpu(scene), gpu(scene)), kTolerance);
    RefPtr<engine::Image> painted = canvas->newImage();
    for (int y = 10; y < 18; ++y)
        for (int x = 5; x < 30; ++x)
            painted->setPixel(x, y, Color4B{255, 0, 200, 255});
    ASSERT_TRUE(canvas->updateRect(*painted, 5, 10, 25, 8));
    // Cleared after the first frame, and the GPU then draws once before the counters are read, so
    // they tell of the painted rectangle alone: 25 * 8 * 4 = 800 bytes, against 7680 for the whole
    // canvas.
    backend_->resetStats();
    const Picture b = gpu(scene);
    EXPECT_LE(largestDifference(cpu(scene), b), kTolerance);
    EXPECT_EQ(backend_->stats().uploads, 1u);
    EXPECT_LT(backend_->stats().uploadBytes, 48u * 40u * 4u) << "the whole canvas was sent";
}

TEST_F(GlBackendTest, ARenderTexturePassLeavesItsPixelsOnTheCpuAndDrawsThem) {
    // A pass into a render texture's picture goes to the GPU while the backend is
    // installed; its pixels are read back (captured faces, saved pictures) and the texture
    // then draws into the frame as the CPU's does.
    const Texture* pic = picture_.get();
    auto passAndShow = [&](bool onGpu) {
        RefPtr<Texture> target = Texture::create(50, 40);
        Renderer::setBackend(onGpu ? backend_.get() : nullptr);
        {
            Renderer r(target->pixmanImage(), nullptr);
            r.setTargetTexture(target.get());
            r.clear(Color4B{0, 0, 0, 0});
            r.drawTexture(pic, at(5, 5, 10));
            r.fillRect({20, 10}, at(25, 25), Color4B{255, 255, 0, 128});
            r.flush();
        }
        target->markChanged();
        // Taken out before the pixels are copied, so what target->data() gives must already have
        // been read back. gpu() names its backend itself and needs none installed.
        Renderer::setBackend(nullptr);
        std::vector<uint32_t> pixels(target->data(), target->data() + 50 * 40);
        const Scene show = [&](Renderer& r) { r.drawTexture(target.get(), at(20, 15, 0, 1.2f)); };
        Picture frame = onGpu ? gpu(show) : cpu(show);
        return std::make_pair(Picture{pixels}, frame);
    };
    const auto [cpuPixels, cpuFrame] = passAndShow(false);
    const auto [gpuPixels, gpuFrame] = passAndShow(true);
    EXPECT_LE(largestDifference(cpuPixels, gpuPixels), kTolerance);
    EXPECT_LE(largestDifference(cpuFrame, gpuFrame), kTolerance);
}

TEST_F(GlBackendTest, ATextureThatGoesTakesItsGpuCopyWithIt) {
    const size_t before = backend_->textureCount();
    {
        RefPtr<Texture> brief = softPicture(16, 16);
        // The returned picture is dropped; the draw is there to make the backend take a copy of
        // the texture.
        gpu([&](Renderer& r) { r.drawTexture(brief.get(), at(4, 4)); });
        EXPECT_EQ(backend_->textureCount(), before + 1);
    }
    // brief has let go by now, but the autorelease pool can still hold a reference; draining it
    // lets the texture go, and the count falls back.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(backend_->textureCount(), before);
    // And the next frame deletes its GL names without trouble.
    const Scene scene = [this](Renderer& r) { r.drawTexture(picture_.get(), at(4, 4)); };
    EXPECT_LE(largestDifference(cpu(scene), gpu(scene)), kTolerance);
}

}  // namespace
