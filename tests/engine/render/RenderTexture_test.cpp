/*
 * These tests draw nodes into an off-screen target and compare the result with what the normal
 * frame shows. A pass runs from begin() or beginWithClear() through visitNode() to end(), after
 * which newImage() reads the target back. The fixture clears the frame to transparent, the same
 * empty ground a capture starts from, so frame and capture can be compared byte by byte.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/RefPtr.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture;
using engine::Vec2;

constexpr int kW = 80, kH = 60;

// Alpha runs from 130 upwards and stays below 255 at the widths used here (186 at column 7 of 8),
// so every texel blends with what lies under it. A picture drawn twice or in the wrong place
// therefore changes the bytes.
Texture* gradient(int w, int h) {
    RefPtr<Image> img = Image::createWithRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y,
                          {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 200,
                           static_cast<uint8_t>(130 + x * 8)});
    return Texture::create(*img);
}

class RenderTextureTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(engine::Size(kW, kH));
        engine::Compositor::install(1)->setClearColor({0, 0, 0, 0});
    }
    void TearDown() override {
        director()->setPainter(nullptr);
        EngineTest::TearDown();
    }

    // A "face": a container with a rotated, a scaled and a plain picture.
    engine::Node* buildFace() {
        auto* face = engine::Node::create();
        face->setPosition(30, 20);
        face->setContentSize({20, 20});
        face->setScale(1.5f);
        auto* a = Sprite::createWithTexture(gradient(8, 8));
        a->setPosition(5, 5);
        a->setRotation(25);
        face->addChild(a);
        auto* b = Sprite::createWithTexture(gradient(6, 4));
        b->setPosition(14, 12);
        b->setOpacity(150);
        b->setColor({255, 128, 128});
        face->addChild(b);
        scene()->addChild(face);
        return face;
    }
};

TEST_F(RenderTextureTest, CapturedSubtreeMatchesTheFramePixels) {
    engine::Node* face = buildFace();
    step();
    // The frame is copied, so the comparison does not depend on the director keeping that image
    // unchanged while the capture is drawn.
    std::vector<uint8_t> frame(
        director()->getLastFrame()->getData(),
        director()->getLastFrame()->getData() + director()->getLastFrame()->getDataLen());
    RenderTexture* rt = RenderTexture::create(kW, kH);
    ASSERT_TRUE(rt);
    // No clear is asked for here, so the match also needs a newly created target to start out
    // fully transparent.
    rt->begin();
    rt->visitNode(face);
    rt->end();
    RefPtr<Image> img = rt->newImage();
    ASSERT_EQ(img->getWidth(), kW);
    ASSERT_EQ(img->getHeight(), kH);
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), img->getData()));
    int drawn = 0;
    // Index 3 is the first alpha byte and each pixel has four bytes. Counting the pixels with some
    // alpha rules out a match between two blank pictures.
    for (size_t i = 3; i < frame.size(); i += 4)
        drawn += frame[i] != 0;
    EXPECT_GT(drawn, 100);
}

TEST_F(RenderTextureTest, DisplaySpriteShowsTheCaptureWhereTheGameAnchorsIt) {
    engine::Node* face = buildFace();
    RenderTexture* rt = RenderTexture::create(kW, kH);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(face);
    rt->end();
    RefPtr<Image> captured = rt->newImage();
    // The face capture: the display sprite anchored at the face's relative window place,
    // the target put where the face is. Hiding the face, the frame looks the same.
    const Vec2 at = face->getParent()->convertToWorldSpace(face->getPosition());
    // With the face at (30, 20) the anchor is (30/80, 20/60), or (0.375, 0.333). Since 0.375 of
    // the 80 pixel width is 30, the sprite's lower left corner falls on the window's origin and
    // the capture covers the frame exactly.
    rt->getSprite()->setAnchorPoint(Vec2(at.x / kW, at.y / kH));
    rt->setPosition(at);
    scene()->addChild(rt);
    // The face is hidden only after it has been captured, so the frame's pixels come from the
    // display sprite alone.
    face->setVisible(false);
    step();
    const Image* frame = director()->getLastFrame();
    EXPECT_TRUE(
        std::equal(frame->getData(), frame->getData() + frame->getDataLen(), captured->getData()));
}

TEST_F(RenderTextureTest, KeepsOrClearsAndSavesAsPng) {
    // This sprite is never added to the scene: visitNode() has to draw a node without a parent
    // too.
    auto* red = Sprite::createWithTexture(gradient(4, 4));
    red->setAnchorPoint(Vec2(0, 0));
    red->setPosition(0, 0);
    RenderTexture* rt = RenderTexture::create(10, 10);
    rt->beginWithClear({0, 0, 255, 255});
    rt->visitNode(red);
    rt->end();
    RefPtr<Image> img = rt->newImage();
    // The sprite covers the lower left 4 by 4 pixels, which are image rows 6 to 9 and columns 0 to
    // 3. The top right pixel must keep the clear colour.
    EXPECT_EQ(img->getPixel(9, 0), (Color4B{0, 0, 255, 255}));  // cleared
    EXPECT_NE(img->getPixel(0, 9), (Color4B{0, 0, 255, 255}));  // window (0, 0): bottom row
    // begin() keeps what is there; drawing outside a pass does nothing.
    rt->visitNode(red);
    // An empty pass must leave the target alone. Had the visitNode() call before it drawn
    // anything, the translucent sprite would have been blended a second time and the bytes would
    // differ.
    rt->begin();
    rt->end();
    RefPtr<Image> kept = rt->newImage();
    EXPECT_TRUE(std::equal(img->getData(), img->getData() + img->getDataLen(), kept->getData()));
    const auto path = std::filesystem::temp_directory_path() / "lumo_rt_save.png";
    // The target was cleared to an opaque colour, so no pixel is translucent and the lossless PNG
    // can be expected to return the same bytes.
    ASSERT_TRUE(rt->saveToFile(path.string()));
    RefPtr<Image> back = Image::createWithFile(path.string());
    EXPECT_TRUE(std::equal(img->getData(), img->getData() + img->getDataLen(), back->getData()));
    std::filesystem::remove(path);
    EXPECT_FALSE(RenderTexture::create(0, 10));
}

TEST_F(RenderTextureTest, ShowingItselfInsideItsOwnPassIsSkipped) {
    RenderTexture* rt = RenderTexture::create(kW, kH);
    rt->clear({10, 20, 30, 255});
    scene()->addChild(rt);
    rt->begin();
    rt->visitNode(scene());  // holds the render texture itself
    rt->end();
    RefPtr<Image> img = rt->newImage();
    EXPECT_EQ(img->getPixel(5, 5), (Color4B{10, 20, 30, 255}));
}

}  // namespace
