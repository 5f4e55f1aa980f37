/*
 * Runs particle systems through whole engine frames and checks their life cycle: how many
 * particles live at once, when emission stops, and whether a finished system leaves the scene.
 * Systems come from a description built in code or from plist files in the fixture folder. A test
 * adds the system to the scene, steps the director, then reads the particle count, the parent or
 * the pixels of the last frame. The pixel checks install a compositor first.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Bare names such as fire.plist are looked up in the particles folder of the fixture tree.
        // TearDown resets FileUtils so that these paths do not reach other tests.
        FileUtils::getInstance().setAssetRoot(std::string(LUMO_SOURCE_DIR) +
                                              "/tests/fixtures/realfiles");
        FileUtils::getInstance().setSearchPaths({"particles"});
    }
    void TearDown() override {
        // The painter is dropped first, then the particle and texture caches, all before the base
        // class takes the engine down.
        director()->setPainter(nullptr);
        ParticleSystem::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().reset();
        EngineTest::TearDown();
    }

    // A burst: 20 particles at most, emitting for 0.2 s, each living 0.5 s.
    static std::shared_ptr<const ParticleDescription> burst(bool autoRemove = true) {
        ParticleDescription d;
        d.fileName = "burst.plist";
        d.maxParticles = 20;
        d.duration = 0.2f;
        d.lifespan = 0.5f;
        // At 60 frames a second this is 5 births a frame, so the 20 slots fill in about 4 frames;
        // 20 / 0.5 = 40 a second would be enough to keep them full.
        d.emissionRate = 300;  // faster than max / life: the cap matters
        d.speed = 100;
        d.angleVariance = 180;
        d.startSize = 8;
        d.blendDestination = 1;
        d.autoRemoveOnFinish = autoRemove;
        return std::make_shared<const ParticleDescription>(d);
    }
};

}  // namespace

TEST_F(ParticleSystemTest, BurstStaysWithinMaxAndRemovesItselfAfterItsDuration) {
    ParticleSystem* p = ParticleSystem::createWithDescription(burst());
    ASSERT_NE(p, nullptr);
    scene()->addChild(p);
    // The scene's reference goes away when the burst removes itself, so this one keeps the object
    // alive for the checks that follow.
    RefPtr<ParticleSystem> keep(p);
    int most = 0;
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        step();
        most = std::max(most, p->getParticleCount());
        EXPECT_LE(p->getParticleCount(), 20);
    }
    // Reaching exactly 20 shows that the cap was really hit, not merely never exceeded.
    EXPECT_EQ(most, 20);
    EXPECT_FALSE(p->isActive()) << "emission ends with the duration";
    EXPECT_EQ(p->getParent(), scene());
    advance(0.5);  // the last particles die
    EXPECT_EQ(p->getParticleCount(), 0);
    // Removal is checked one frame after the count has fallen to zero.
    step();
    EXPECT_EQ(p->getParent(), nullptr) << "the finished burst removed itself";
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, KeepsAFinishedSystemWhenTheFileSaysSo) {
    ParticleSystem* p = ParticleSystem::createWithDescription(burst(false));
    scene()->addChild(p);
    // Well past the 0.2 s of emission plus 0.5 s of life, so a self-removing burst would be gone
    // by now.
    advance(2);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
    p->resetSystem();
    // Three frames at 5 births each stay below the cap and far inside the 0.2 s duration.
    step(3);
    EXPECT_GT(p->getParticleCount(), 0) << "a reset system emits again";
}

TEST_F(ParticleSystemTest, EndlessRealSystemNeverEndsAndStaysWithinMax) {
    ParticleSystem* p = ParticleSystem::create("fire.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getTexture(), nullptr);
    scene()->addChild(p);
    // Four seconds of frames; the ASSERT ends the test at the first frame over the limit.
    for (int i = 0; i < 240; ++i) {
        step();
        ASSERT_LE(p->getParticleCount(), 500);
    }
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 300);
    EXPECT_EQ(p->getParent(), scene());
    // Stopping only ends the births; the particles already alive need the next second to die out.
    p->stopSystem();
    advance(1);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene()) << "an endless system is not removed when stopped";
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameFrame) {
    Compositor::install(1);
    director()->setFrameSize(Size(128, 128));
    // Renders a fresh burst with the given seed and returns the frame's bytes. The seed is set
    // before the first step, so it governs the births from the start.
    auto frameOf = [&](uint32_t seed) {
        ParticleSystem* p = ParticleSystem::createWithDescription(burst());
        p->setSeed(seed);
        p->setPosition(64, 64);
        scene()->addChild(p);
        step(6);
        // Copied out because the next run draws a new frame.
        std::vector<uint8_t> px(
            director()->getLastFrame()->getData(),
            director()->getLastFrame()->getData() + director()->getLastFrame()->getDataLen());
        // Leaves the scene empty, so the next run differs in nothing but its seed.
        p->removeFromParent();
        return px;
    };
    const auto a = frameOf(7), b = frameOf(7), c = frameOf(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, MissingFilesAndPicturesAreHandled) {
    testing_support::ExpectAssetMisses misses;
    EXPECT_EQ(ParticleSystem::create("nothing.plist"), nullptr);
    // ex.plist names "Untitled 1.png", which does not exist: the embedded picture is used.
    ParticleSystem* p = ParticleSystem::create("ex.plist");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTexture(), nullptr);
    // A width equal to that of the embedded picture shows where the texture came from.
    EXPECT_EQ(p->getTexture()->getPixelsWide(), p->getDescription().embeddedTexture.width);
    EXPECT_TRUE(misses.saw("nothing.plist"));
    EXPECT_EQ(misses.seen().size(), 1u) << "a picture found embedded is no miss";
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornWhenTheSystemMoves) {
    Compositor::install(1)->setClearColor({0, 0, 0, 255});
    director()->setFrameSize(Size(200, 100));
    // Window y counts up and image rows count down: in this 100-pixel frame, winY 50 is row 49.
    // The clear colour is black, so red above zero means a particle.
    auto litAt = [&](int x, int winY) {
        const Image* f = director()->getLastFrame();
        return f->getPixel(x, f->getHeight() - 1 - winY).r > 0;
    };
    for (ParticlePositionType type : {ParticlePositionType::Free, ParticlePositionType::Grouped}) {
        ParticleDescription d;
        // A single particle living 10 s is the same one before and after the move.
        d.maxParticles = 1;
        d.lifespan = 10;
        d.emissionRate = 60;
        d.startSize = 10;
        d.positionType = type;
        ParticleSystem* p =
            ParticleSystem::createWithDescription(std::make_shared<const ParticleDescription>(d));
        p->setPosition(50, 50);
        scene()->addChild(p);
        step(2);
        ASSERT_EQ(p->getParticleCount(), 1);
        // The 100-pixel jump is ten times the particle's size, so one particle cannot light both
        // sample points.
        p->setPosition(150, 50);
        step();
        const bool free = type == ParticlePositionType::Free;
        // A free particle stays at x = 50 and leaves 150 dark; a grouped one follows the system,
        // so both results swap.
        EXPECT_EQ(litAt(50, 50), free);
        EXPECT_EQ(litAt(150, 50), !free);
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TintedParticlesCoverWhatIsBehindThemInTheirColour) {
    Compositor::install(1)->setClearColor({255, 255, 255, 255});
    director()->setFrameSize(Size(64, 64));
    RefPtr<Image> white = Image::createWithRGBA(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            white->setPixel(x, y, {255, 255, 255, 255});
    RefPtr<Texture> tex = Texture::create(*white);
    ParticleDescription d;
    d.maxParticles = 1;
    d.lifespan = 10;
    d.emissionRate = 60;
    d.startSize = 16;
    d.rotationEnd = 900;  // turning as well
    d.startColor = d.finishColor = {1, 0, 0, 1};
    ParticleSystem* p = ParticleSystem::createWithDescription(
        std::make_shared<const ParticleDescription>(d), tex.get());
    p->setPosition(32, 32);
    scene()->addChild(p);
    step(10);
    const Image* f = director()->getLastFrame();
    // Image row 31 is window y 32, which puts the sample by the centre of the 16-pixel particle,
    // away from its filtered edges at whatever angle it has turned to.
    const Color4B c = f->getPixel(32, 31);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0) << "the white behind does not show through a red particle";
    EXPECT_EQ(c.b, 0);
}
