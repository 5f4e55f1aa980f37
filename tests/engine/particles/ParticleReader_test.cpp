/*
 * Checks the path from the bytes of a particle plist to a ParticleDescription, including the
 * pictures some files carry inside. Real files from the fixtures folder cover the values and both
 * kinds of emitter, while short plists made in the code cover defaults and malformed input. The
 * decoding steps for embedded pictures, which are base64, gzip and then an image format, are also
 * tested one by one. No scene or particle system is needed, as the parser works on strings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/render/Image.h"

using namespace engine;

namespace {

// A missing fixture gives an empty string instead of an error here. It then shows up in the test
// as a parse failure, "not a property list".
std::string realFile(const std::string& name) {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/realfiles/particles/" + name,
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// body is placed inside the one <dict> as it is, so a case can hold a key without a value or a
// value without a key.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

}  // namespace

TEST(ParticleReader, ReadsTheRealParticleDesignerFiles) {
    // embeddedWidth is only compared with 0. The -1 in the table says that a picture is embedded
    // without stating its width.
    struct Case {
        const char* file;
        ParticleEmitterMode mode;
        int maxParticles;
        float duration;
        int blendSrc, blendDst;
        int embeddedWidth;  // 0: the picture is a separate file
    };
    const Case cases[] = {
        {"hyperflash.plist", ParticleEmitterMode::Radius, 10, 0.2f, 1, 1, 0},
        {"fire.plist", ParticleEmitterMode::Gravity, 500, -1, 770, 1, 0},
        {"dust.plist", ParticleEmitterMode::Gravity, 150, 0.1f, 770, 771, 0},
        {"trippy.plist", ParticleEmitterMode::Gravity, 643, -1, 1, 1, 0},
        {"sun.plist", ParticleEmitterMode::Gravity, 2000, -1, 770, 772, 0},
        {"duman-2.plist", ParticleEmitterMode::Gravity, 2000, 0.2f, 1, 771, -1},
        {"ex.plist", ParticleEmitterMode::Gravity, 343, 0.5f, 1, 772, -1},
    };
    for (const Case& c : cases) {
        std::string err;
        auto d = ParticleReader::parse(realFile(c.file), c.file, &err);
        ASSERT_TRUE(d) << c.file << ": " << err;
        EXPECT_EQ(d->mode, c.mode) << c.file;
        EXPECT_EQ(d->maxParticles, c.maxParticles) << c.file;
        EXPECT_FLOAT_EQ(d->duration, c.duration) << c.file;
        EXPECT_EQ(d->blendSource, c.blendSrc) << c.file;
        EXPECT_EQ(d->blendDestination, c.blendDst) << c.file;
        // Additive depends on the destination factor alone: fire with 770 and 1 counts, and so
        // does hyperflash with 1 and 1.
        EXPECT_EQ(d->isAdditive(), c.blendDst == 1) << c.file;
        EXPECT_EQ(d->positionType, ParticlePositionType::Free) << c.file;
        EXPECT_GT(d->emissionRate, 0) << c.file;
        if (c.embeddedWidth == 0) {
            EXPECT_TRUE(d->embeddedTexture.empty()) << c.file;
        } else {
            ASSERT_FALSE(d->embeddedTexture.empty()) << c.file;
            // Four bytes for each pixel, so a buffer that does not fit its stated size is caught
            // here and not when it is uploaded.
            EXPECT_EQ(
                d->embeddedTexture.rgba.size(),
                static_cast<size_t>(d->embeddedTexture.width * d->embeddedTexture.height * 4));
        }
    }
}

TEST(ParticleReader, ReadsFieldValuesOfFire) {
    auto d = ParticleReader::parse(realFile("fire.plist"), "fire.plist");
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(d->angle, 244.11000061035156f);
    EXPECT_FLOAT_EQ(d->gravityY, 671.04998779296875f);
    EXPECT_FLOAT_EQ(d->lifespan, 0.7237f);
    EXPECT_FLOAT_EQ(d->startColor.r, 0.85826635360717773f);
    EXPECT_FLOAT_EQ(d->finishColor.a, 0);
    EXPECT_FLOAT_EQ(d->startSize, 50.95f);
    EXPECT_FLOAT_EQ(d->speedVariance, 190.79f);
    EXPECT_FLOAT_EQ(d->tangentialAccel, 144.74000549316406f);
    EXPECT_EQ(d->textureFileName, "fire.png");
    // Not a key read from the file but derived: the maximum number of particles divided by the
    // lifespan, about 691 a second, which keeps the emitter full.
    EXPECT_FLOAT_EQ(d->emissionRate, 500 / 0.7237f);
    EXPECT_TRUE(d->autoRemoveOnFinish);
}

TEST(ParticleReader, DecodesEmbeddedTiffPictures) {
    // ex.plist: raw big-endian TIFF; duman-2.plist: the same gzip'ed.
    for (const char* f : {"ex.plist", "duman-2.plist"}) {
        auto d = ParticleReader::parse(realFile(f), f);
        ASSERT_TRUE(d) << f;
        const DecodedImage& img = d->embeddedTexture;
        ASSERT_FALSE(img.empty()) << f;
        // A particle picture: the middle is more opaque than the corner.
        const auto alpha = [&](int x, int y) { return img.rgba[(y * img.width + x) * 4 + 3]; };
        // The first check alone would hold for a fully transparent picture, with 0 >= 0. The
        // second rules that out.
        EXPECT_GE(alpha(img.width / 2, img.height / 2), alpha(0, 0)) << f;
        EXPECT_GT(alpha(img.width / 2, img.height / 2), 0) << f;
    }
}

// The integer fields are given as <real> on purpose, since such files occur. The unknown key holds
// an array, so the parser has to skip a whole nested element to find the next key.
TEST(ParticleReader, TypeQuirksAndDefaults) {
    auto d =
        ParticleReader::parse(plist("<key>maxParticles</key><real>12</real>"
                                    "<key>emitterType</key><real>1.0</real>"
                                    "<key>absolutePosition</key><false/>"
                                    "<key>someFutureKey</key><array><integer>1</integer></array>"
                                    "<key>autoRemoveOnFinish</key><false/>"
                                    "<key>particleLifespan</key><real>2</real>"),
                              "q.plist");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maxParticles, 12);
    EXPECT_EQ(d->mode, ParticleEmitterMode::Radius);
    EXPECT_FALSE(d->autoRemoveOnFinish);
    // 12 particles over a lifespan of 2 s.
    EXPECT_FLOAT_EQ(d->emissionRate, 6);
    // -1 is a marker and not a size, so code that uses finishSize has to test for it first.
    EXPECT_FLOAT_EQ(d->finishSize, -1) << "absent: same as the start size";
    EXPECT_FALSE(d->isAdditive());
}

TEST(ParticleReader, MalformedFilesAreClearErrorsNamingTheFile) {
    struct Case {
        std::string text;
        std::string error;  // the start of the message after "bad.plist: "
    };
    // The cases go from the outside in: the XML itself, the plist frame, the key and value pairs,
    // and last the picture data with one failure for each decoding stage. "nan" needs a case of
    // its own because common number parsers accept it. For 1e12, which does not fit a 32-bit int,
    // only the key is compared and not the reason.
    const Case cases[] = {
        {"", "not a property list"},
        {"<plist><dict><key>a</key>", "not a property list"},
        {"<html/>", "not a property list: no <plist> element"},
        {"<plist version=\"1.0\"><array/></plist>", "the property list holds no <dict>"},
        {plist("<key>maxParticles</key><string>many</string>"),
         "key \"maxParticles\": expected a number"},
        {plist("<key>maxParticles</key><real>1e12</real>"), "key \"maxParticles\": "},
        {plist("<key>speed</key><real>fast</real>"), "key \"speed\": \"fast\" is not a number"},
        {plist("<key>speed</key><real>nan</real>"), "key \"speed\": \"nan\" is not a number"},
        {plist("<key>speed</key>"), "key \"speed\" has no value"},
        {plist("<integer>3</integer>"), "expected <key>, found <integer>"},
        {plist("<key>textureImageData</key><string>@@@@</string>"),
         "textureImageData is not base64"},
        {plist("<key>textureImageData</key><string>H4sIAAAAAAAAA2NgYGBgAAAA</string>"),
         "textureImageData: damaged gzip data"},
        {plist("<key>textureImageData</key><string>aGVsbG8gd29ybGQ=</string>"),
         "textureImageData: neither a PNG nor a TIFF picture"},
        {plist("<key>textureImageData</key><string>TU0AKgAAAAgAAA==</string>"),
         "textureImageData: bad TIFF"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(ParticleReader::parse(c.text, "bad.plist", &err)) << c.text;
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the rest.
        EXPECT_EQ(err.rfind("bad.plist: " + c.error, 0), 0u) << err;
    }
}

TEST(ParticleDecoding, Base64AndInflate) {
    // Line breaks inside the text are skipped, as property lists wrap long data.
    EXPECT_EQ(decodeBase64("aGVs\nbG8="), "hello");
    EXPECT_EQ(decodeBase64(""), "");
    EXPECT_FALSE(decodeBase64("aGVs*"));
    // Padding may stand only at the end; more data after it is refused.
    EXPECT_FALSE(decodeBase64("aG==VsbG8"));
    // gzip of "hello" produced by the gzip tool.
    auto raw = decodeBase64("H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==");
    ASSERT_TRUE(raw);
    EXPECT_EQ(inflateData(*raw, 100), "hello");
    // The result has 5 bytes. The limit stops a small input from growing without bound, and going
    // past it is a failure, not a shortened result.
    EXPECT_FALSE(inflateData(*raw, 3)) << "larger than allowed";
    // A gzip stream ends with 8 bytes of checksum and length, so cutting 6 damages only that
    // trailer. It must be refused even though the compressed data is complete.
    EXPECT_FALSE(inflateData(raw->substr(0, raw->size() - 6), 100)) << "truncated";
}

// Pictures embedded in particle files go through the engine's one PNG decoder: the same
// bytes as a picture file, and the particle reader's own size limit.
TEST(ParticleReader, EmbeddedPngDecodesLikeAPictureFile) {
    std::vector<uint8_t> px(7 * 5 * 4);
    // 37 is odd, so the 140 bytes are all different modulo 256, and swapped channels, rows or
    // columns would show. The alpha bytes vary as well, so colours multiplied by alpha on the way
    // would not compare equal.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 37 + 11);
    engine::RefPtr<engine::Image> img = engine::Image::createWithRGBA(7, 5, px.data());
    const std::vector<uint8_t> png = img->encodePNG();
    const std::string bytes(png.begin(), png.end());
    std::string error;
    DecodedImage d = decodeImageBytes(bytes, &error);
    ASSERT_FALSE(d.empty()) << error;
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 5);
    EXPECT_EQ(d.rgba, px);

    int w = 0, h = 0;
    std::vector<uint8_t> out;
    // The last argument limits the number of pixels and is inclusive: 7 * 5 = 35 fails with 34 and
    // passes with 35.
    EXPECT_FALSE(engine::decodePNG(png.data(), png.size(), w, h, out, error, 34));
    EXPECT_NE(error.find("size out of range"), std::string::npos) << error;
    EXPECT_TRUE(engine::decodePNG(png.data(), png.size(), w, h, out, error, 35));
    // Half a file must give an empty picture, not the rows decoded so far.
    EXPECT_FALSE(decodeImageBytes(bytes.substr(0, bytes.size() / 2), &error).rgba.size());
    EXPECT_NE(error.find("bad PNG"), std::string::npos) << error;
    // No engine fixture runs in this test, so it empties the autorelease pool itself instead of
    // leaving objects for a later test.
    engine::AutoreleasePool::getInstance().drain();
}
