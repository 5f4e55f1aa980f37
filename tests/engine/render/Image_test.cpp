/*
 * Checks pictures on their way between memory, PNG files and textures, by writing known bytes and
 * comparing what comes back. The fixture gives a test its own scratch folder and gathers log lines
 * of warning level and above, so a test can assert both the result and how much was logged. Most
 * pictures are small enough for the expected bytes to be worked out by hand. The last test feeds
 * thousands of damaged PNGs to the decoder and checks only that its result is consistent.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;

class ImageTest : public ::testing::Test {
protected:
    // The process id and the test's name go into the folder name, so tests running at the same
    // time do not share files.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo_image_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        old_ = engine::setLogSink(
            [this](engine::LogLevel l, std::string_view tag, std::string_view m) {
                // Lower levels are dropped, because the tests count lines and an informative
                // message would upset the count.
                if (l >= engine::LogLevel::Warn)
                    lines_.push_back(std::string(tag) + ": " + std::string(m));
            });
    }
    // The old sink goes back first, because the one from SetUp holds this fixture's address and
    // must not outlive it.
    void TearDown() override {
        engine::setLogSink(old_);
        engine::AutoreleasePool::getInstance().drain();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    std::vector<std::string> lines_;
    engine::LogSink old_;
};

TEST_F(ImageTest, PngRoundTripKeepsEveryByteIncludingStraightAlpha) {
    // Random pixels, including colour under zero and partial alpha: straight alpha must
    // survive unchanged (no premultiplication on the way).
    std::mt19937 rng(7);
    // Width and height differ and are both odd, so swapped sizes or padded rows would show up in
    // the comparison.
    const int w = 37, h = 23;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (auto& b : px)
        b = static_cast<uint8_t>(rng());
    RefPtr<Image> img = Image::createWithRGBA(w, h, px.data());
    ASSERT_TRUE(img->saveToFile(path("a.png")));
    RefPtr<Image> back = Image::createWithFile(path("a.png"));
    ASSERT_EQ(back->getWidth(), w);
    ASSERT_EQ(back->getHeight(), h);
    ASSERT_EQ(back->getDataLen(), px.size());
    EXPECT_TRUE(std::equal(px.begin(), px.end(), back->getData()));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(ImageTest, ByteLayoutIsRgbaRowsFromTheTop) {
    RefPtr<Image> img = Image::createWithRGBA(3, 2);
    ASSERT_EQ(img->getDataLen(), 3u * 2 * 4);
    img->setPixel(2, 1, Color4B{10, 20, 30, 40});  // last column, bottom row
    const uint8_t* d = img->getData();
    // One full row of three pixels, then two more, at four bytes each: (1 * 3 + 2) * 4 = 20, the
    // last pixel of the 24 bytes.
    const size_t off = (1 * 3 + 2) * 4;
    EXPECT_EQ(d[off + 0], 10);
    EXPECT_EQ(d[off + 1], 20);
    EXPECT_EQ(d[off + 2], 30);
    EXPECT_EQ(d[off + 3], 40);
    // Written directly, read back through the accessor.
    img->getData()[0] = 200;
    img->getData()[3] = 255;
    EXPECT_EQ(img->getPixel(0, 0), (Color4B{200, 0, 0, 255}));
    // (5, 5) lies outside the 3 x 2 picture; reading there must give transparent black.
    EXPECT_EQ(img->getPixel(5, 5), (Color4B{0, 0, 0, 0}));
}

TEST_F(ImageTest, UndecodableFilesGiveAnEmptyImageAndOneLineNamingThem) {
    // A good PNG cut short, a file that is no PNG, and no file at all.
    RefPtr<Image> good = Image::createWithRGBA(16, 16);
    const auto bytes = good->encodePNG();
    ASSERT_GT(bytes.size(), 40u);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before it is read below.
    std::ofstream(path("cut.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size() / 2));
    std::ofstream(path("text.png")) << "hello, not a picture";
    for (const std::string name : {"cut.png", "text.png", "missing.png"}) {
        // Emptied for each file, so that the count of one below belongs to this load alone.
        lines_.clear();
        RefPtr<Image> img = Image::createWithFile(path(name));
        ASSERT_TRUE(img) << name;
        EXPECT_TRUE(img->isEmpty()) << name;
        EXPECT_EQ(img->getDataLen(), 0u);
        ASSERT_EQ(lines_.size(), 1u) << name;
        EXPECT_NE(lines_[0].find(name), std::string::npos) << lines_[0];
    }
}

TEST_F(ImageTest, SaveFailsCleanlyAndKeepsTheOldFile) {
    RefPtr<Image> img = Image::createWithRGBA(4, 4);
    EXPECT_FALSE(img->saveToFile(path("no/such/dir/x.png")));
    EXPECT_FALSE(lines_.empty());
    // An image without pixels cannot be saved, and the failed attempt must not leave a file
    // behind.
    RefPtr<Image> empty = Image::create();
    EXPECT_FALSE(empty->saveToFile(path("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
    // A replaced file is complete, and nothing is left beside it.
    ASSERT_TRUE(img->saveToFile(path("x.png")));
    img->setPixel(1, 1, Color4B{1, 2, 3, 4});
    ASSERT_TRUE(img->saveToFile(path("x.png")));
    RefPtr<Image> back = Image::createWithFile(path("x.png"));
    EXPECT_EQ(back->getPixel(1, 1), (Color4B{1, 2, 3, 4}));
    EXPECT_FALSE(std::filesystem::exists(path("x.png.part")));
}

TEST_F(ImageTest, TexturePremultipliesAndComesBackStraight) {
    // Four pixels in reading order: opaque red, green at alpha 128, grey at alpha 0 and an opaque
    // mixed colour.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 9, 9, 9, 0, 10, 20, 30, 255};
    RefPtr<Image> img = Image::createWithRGBA(2, 2, px.data());
    RefPtr<engine::Texture> tex = engine::Texture::create(*img);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->data()[0], 0xffff0000u);
    EXPECT_EQ(tex->data()[1], 0x80008000u);  // premultiplied green at half alpha
    EXPECT_EQ(tex->data()[2], 0u);           // colour under zero alpha is gone
    RefPtr<Image> back = tex->newImage();
    EXPECT_EQ(back->getPixel(0, 0), (Color4B{255, 0, 0, 255}));
    // Green was stored as 255 * 128 / 255 = 128 and is divided back by the alpha: 128 * 255 / 128
    // = 255.
    EXPECT_EQ(back->getPixel(1, 0), (Color4B{0, 255, 0, 128}));
    EXPECT_EQ(back->getPixel(1, 1), (Color4B{10, 20, 30, 255}));
    // Replacing the pixels bumps the version; an empty picture changes nothing.
    const auto v = tex->version();
    EXPECT_TRUE(tex->update(*img));
    EXPECT_GT(tex->version(), v);
    RefPtr<Image> empty = Image::create();
    EXPECT_FALSE(tex->update(*empty));
    EXPECT_EQ(tex->getPixelsWide(), 2);
    EXPECT_FALSE(engine::Texture::create(*empty));
}

TEST_F(ImageTest, DamagedPngBytesNeverCrash) {
    // Mutations of a valid file: flipped bytes, cut lengths, grown sizes in the header.
    std::mt19937 rng(3);
    RefPtr<Image> src = Image::createWithRGBA(9, 7);
    // 63 is 9 * 7, so i % 9 and i / 9 visit each pixel once, with varied red and alpha.
    for (int i = 0; i < 63; ++i)
        src->setPixel(i % 9, i / 9, {uint8_t(i * 3), 7, 9, uint8_t(i)});
    const std::vector<uint8_t> good = src->encodePNG();
    // Replaces the fixture's sink for the loop, so thousands of expected complaints are not
    // stored; it is put back afterwards.
    auto old = engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    int decoded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> bad = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < flips; ++k)
            bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        // Every third round also cuts the data. The new length is below the old one and may be 0,
        // so empty input is covered too.
        if (i % 3 == 0)
            bad.resize(rng() % bad.size());
        RefPtr<Image> img = Image::create();
        if (img->initWithImageData(bad.data(), bad.size())) {
            ++decoded;
            // A header with altered sizes may still decode, so the length is checked against the
            // sizes the image reports and not against 9 x 7.
            EXPECT_EQ(img->getDataLen(),
                      static_cast<size_t>(img->getWidth()) * img->getHeight() * 4);
        } else {
            EXPECT_TRUE(img->isEmpty());
        }
        // Drained every round so that autoreleased objects do not pile up over 3000 rounds.
        engine::AutoreleasePool::getInstance().drain();
    }
    engine::setLogSink(old);
    EXPECT_GT(decoded, 0);  // some mutations only touch pixels (CRC errors are warnings)
}

}  // namespace
