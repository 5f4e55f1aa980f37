// One screenshot of every real-world sample file (tests/fixtures/realfiles): each skeleton
// playing its first animation, each particle file running, each bitmap font writing text.
// Every sample must put something on screen inside its own cell of the grid.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Compositor.h"
#include "engine/render/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

constexpr int kCols = 4, kRows = 6;
constexpr float kCellW = 192, kCellH = 170;

class RealFilesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(Size(kCols * kCellW, kRows * kCellH));
        Compositor::install(1)->setClearColor({0, 0, 0, 255});
        FileUtils::getInstance().setAssetRoot(std::string(LUMO_SOURCE_DIR) +
                                              "/tests/fixtures/realfiles");
    }
    void TearDown() override {
        director()->setPainter(nullptr);
        ParticleSystem::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        EngineTest::TearDown();
    }

    // The window rectangle of cell i, counted from the top left.
    static Rect cell(int i) {
        const int col = i % kCols, row = i / kCols;
        return {col * kCellW, (kRows - 1 - row) * kCellH, kCellW, kCellH};
    }
    // Lit pixels inside a window rectangle.
    static int litPixels(const Image& img, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
                const Color4B c = img.getPixel(x, img.getHeight() - 1 - y);
                if (c.r + c.g + c.b > 30)
                    ++n;
            }
        }
        return n;
    }

    struct Sample {
        std::string name;
        int cell;
    };
    std::vector<Sample> samples_;
};

}  // namespace

TEST_F(RealFilesTest, EverySampleDrawsInItsCell) {
    const std::pair<const char*, const char*> skeletons[] = {
        {"skeleton/bullet_01/bullet_01_ske.json", "skeleton/bullet_01/bullet_01_tex.json"},
        {"skeleton/progress_bar/progress_bar_ske.json",
         "skeleton/progress_bar/progress_bar_tex.json"},
        {"skeleton/mecha_1406/mecha_1406_ske.json", "skeleton/mecha_1406/mecha_1406_tex.json"},
        {"skeleton/dragon_v55/Dragon_ske.json", "skeleton/dragon_v55/Dragon_tex.json"},
        {"skeleton/dragon_boy_v50/dragon_boy_ske.json",
         "skeleton/dragon_boy_v50/dragon_boy_tex.json"},
        {"skeleton/dragon_boy_v45/DragonBoy.json",
         "skeleton/dragon_boy_v45/DragonBoy_texture_1.json"},
        {"skeleton/animation_base_test_v45/AnimationBaseTest.json",
         "skeleton/animation_base_test_v45/texture.json"},
    };
    int next = 0;
    for (const auto& [ske, atlas] : skeletons) {
        ArmatureDisplay* d = ArmatureDisplay::createFromFiles(ske, atlas);
        ASSERT_NE(d, nullptr) << ske;
        ASSERT_TRUE(d->playFirst()) << ske;
        const Rect c = cell(next);
        const ArmatureData& arm = d->getArmature();
        // Fit the setup pose's box (y down in the file) into the cell.
        float scale = 0.3f;
        Vec2 mid(0, 0);
        if (arm.hasBounds) {
            scale =
                std::min(kCellW / arm.bounds.size.width, kCellH / arm.bounds.size.height) * 0.8f;
            mid = Vec2(arm.bounds.midX(), -arm.bounds.midY());
        }
        d->setScale(scale);
        d->setPosition(c.center() - mid * scale);
        scene()->addChild(d);
        samples_.push_back({ske, next++});
    }
    const char* particles[] = {"hyperflash.plist", "fire.plist",    "dust.plist", "trippy.plist",
                               "sun.plist",        "duman-2.plist", "ex.plist"};
    for (const char* f : particles) {
        ParticleSystem* p = ParticleSystem::create(std::string("particles/") + f);
        ASSERT_NE(p, nullptr) << f;
        p->setAutoRemoveOnFinish(false);  // keep the short bursts for the picture
        p->setScale(0.3f);
        p->setPosition(cell(next).center());
        scene()->addChild(p);
        samples_.push_back({f, next++});
    }
    // The fonts: Latin text with kerned pairs, the grey-scale page of pixantiqua, the CJK
    // glyphs of noto, and the quirky writer of wave_collector.
    const std::pair<const char*, const char*> fonts[] = {
        {"bmfont/lato/Lato-Regular-16.fnt", "AVATAR To"},
        {"bmfont/lato/Lato-Regular-24.fnt", "AVATAR To"},
        {"bmfont/lato/Lato-Regular-32.fnt", "AV Wa"},
        {"bmfont/lato/Lato-Regular-64.fnt", "AVo"},
        {"bmfont/noto_cjk/noto_cjk.fnt",
         "\xe6\x97\xa5\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88"},
        {"bmfont/pixantiqua/pixantiqua.fnt", "Lumo Salon"},
        {"bmfont/wave_collector/font.fnt", "WAVE 42"},
    };
    for (const auto& [fnt, text] : fonts) {
        Label* l = Label::createWithBMFont(fnt, text);
        ASSERT_NE(l, nullptr) << fnt;
        l->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size s = l->getContentSize();
        ASSERT_GT(s.width, 0) << fnt;
        l->setScale(std::min(1.f, kCellW * 0.9f / s.width));
        l->setPosition(cell(next).center());
        scene()->addChild(l);
        samples_.push_back({fnt, next++});
    }
    // Short bursts (0.1 s to 0.5 s) are still alive 0.1 s in.
    advance(0.1);
    const Image* img = director()->getLastFrame();
    ASSERT_NE(img, nullptr);
    const std::string dir = std::string(LUMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(img->saveToFile(dir + "/realfiles.png"));
    for (const Sample& s : samples_)
        EXPECT_GT(litPixels(*img, cell(s.cell)), 40) << s.name;
}
