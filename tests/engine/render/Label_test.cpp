/*
 * Checks labels by measuring their content size and by looking at the pixels of rendered frames. A
 * test creates a label, places it in the scene and calls frame(), which steps the engine and hands
 * back the picture; inkOf then reduces that picture to the box and number of drawn pixels. Bitmap
 * font tests write their own small font and page first, with glyph cells simple enough to predict
 * single pixels. Other tests cover the choice of font file, the fallback when one is missing or
 * damaged, and the parser under random damage.
 */
#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/BMFont.h"
#include "engine/render/Compositor.h"
#include "engine/render/FontFace.h"
#include "engine/render/Image.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {

using engine::Color4B;
using engine::Image;
using engine::Label;
using engine::RefPtr;
using engine::TextHAlignment;
using engine::Vec2;

// SetUp gives the director this frame size, and the tests use the same numbers to walk the picture
// and to flip its rows.
constexpr int kW = 200, kH = 120;

// Window-space box of every pixel that is not the background.
struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides. With a count of 0
    // the sides mean nothing, so check the count before using them.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};
Ink inkOf(const Image& img) {
    Ink ink;
    for (int row = 0; row < img.getHeight(); ++row)
        for (int x = 0; x < img.getWidth(); ++x) {
            // Anything not exactly opaque black counts, so faint pixels at the edge of a letter
            // are ink too.
            if (img.getPixel(x, row) == Color4B{0, 0, 0, 255})
                continue;
            // Picture rows run from the top down, window y from the bottom up: in a picture 120
            // high, row 0 is y 119.
            const int y = img.getHeight() - 1 - row;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y);
            ++ink.count;
        }
    return ink;
}

class LabelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director()->setFrameSize(engine::Size(kW, kH));
        engine::Compositor::install(1);
        // The name holds only the process id, so tests run in one process use the same path one
        // after another, each removing the folder at its end.
        dir_ =
            std::filesystem::temp_directory_path() / ("lumo_label_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "fonts");
    }
    void TearDown() override {
        director()->setPainter(nullptr);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    // Steps first, so changes made to a label since the last call are in the picture. Finish
    // reading one picture before asking for the next, because the director then holds a newer
    // frame.
    const Image& frame() {
        step();
        return *director()->getLastFrame();
    }
    static inline int fonts_ = 0;  // across tests: the folder is the same
    // A two-glyph font on a grey-scale (opaque) page: 'A' 4 x 6 and 'B' 5 x 6.
    std::string writeFont(const std::string& fnt) {
        RefPtr<Image> page = Image::createWithRGBA(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // These cells match the char lines of kFont: 'A' in columns 0 to 3, 'B' in columns
                // 8 to 12, both in rows 0 to 5. Alpha is 255 everywhere, so only brightness tells
                // glyph from background.
                const bool glyph = (x < 4 || (x >= 8 && x < 13)) && y < 6;
                const uint8_t v = glyph ? 255 : 0;
                page->setPixel(x, y, {v, v, v, 255});
            }
        // The page is written next to the font file, since the font text names it without a
        // folder.
        page->saveToFile((dir_ / "fonts" / "page.png").string());
        // A name of its own each time: the engine reads a font file once per process.
        const auto path = dir_ / "fonts" / ("digits" + std::to_string(fonts_++) + ".fnt");
        std::ofstream(path) << fnt;
        return path.string();
    }
    static constexpr const char* kFont =
        "info face=\"Test\" size=8\n"
        "common lineHeight=8 base=6 scaleW=16 scaleH=8 pages=1\n"
        "page id=0 file=\"page.png\"\n"
        "chars count=2\n"
        "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
        "char id=66 x=8 y=0 width=5 height=6 xoffset=0 yoffset=1 xadvance=6 page=0\n"
        "kernings count=1\n"
        "kerning first=65 second=66 amount=-1\n";

    std::filesystem::path dir_;
};

TEST_F(LabelTest, TrueTypeTextDrawsInsideItsBox) {
    Label* l = Label::createWithSystemFont("Lumo 123", 24);
    ASSERT_TRUE(l);
    // A copy, so it still holds the one-line size when the two-line height is compared with it
    // further down.
    const engine::Size size = l->getContentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_GE(size.height, 24);
    l->setPosition(100, 60);
    scene()->addChild(l);
    const Ink ink = inkOf(frame());
    // Stops here if hardly anything was drawn, since the box of an empty picture would make the
    // checks below pointless.
    ASSERT_GT(ink.count, 50);
    // Centred on its position (anchor 0.5), inside the content box.
    const engine::Rect box = l->getBoundingBox();
    // The box may begin or end inside a pixel, and a partly covered pixel counts as ink, so the
    // limits are rounded outwards.
    EXPECT_GE(ink.x0, std::floor(box.minX()));
    EXPECT_LE(ink.x1, std::ceil(box.maxX()));
    EXPECT_GE(ink.y0, std::floor(box.minY()));
    EXPECT_LE(ink.y1, std::ceil(box.maxY()));
    EXPECT_LT(ink.x0, box.minX() + 6);  // the text fills its box
    EXPECT_GT(ink.x1, box.maxX() - 6);
    // Lines and alignment.
    l->setString("Lumo\n123");
    EXPECT_EQ(l->getLineCount(), 2);
    EXPECT_NEAR(l->getContentSize().height, 2 * size.height, 1);
    // An empty string must leave the label usable: it stays in the scene, takes no width and draws
    // nothing.
    l->setString("");
    EXPECT_EQ(l->getContentSize().width, 0);
    EXPECT_EQ(inkOf(frame()).count, 0);
}

TEST_F(LabelTest, AlignmentMovesTheTextInsideFixedDimensions) {
    Label* l = Label::createWithTTF("ab", "", 20, engine::Size(150, 30), TextHAlignment::Right);
    ASSERT_TRUE(l);
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(10, 10);
    scene()->addChild(l);
    // With its anchor at the lower left corner, the 150-wide box runs from x 10 to 160. Two
    // letters at size 20 are much narrower than that, so right-aligned ink must begin beyond 120
    // and left-aligned ink must end before 50.
    const Ink right = inkOf(frame());
    EXPECT_GT(right.x0, 120);
    EXPECT_LE(right.x1, 160);
    l->setAlignment(TextHAlignment::Left);
    const Ink left = inkOf(frame());
    EXPECT_LT(left.x1, 50);
    EXPECT_GE(left.x0, 10);
    // Text colour and node tint multiply.
    l->setTextColor({255, 0, 0, 255});
    // Red comes out as 255 * 128 / 255 = 128, and green as 0 whatever the tint. The limit of 129
    // below leaves one step for rounding.
    l->setColor({128, 255, 255});
    const Image& img = frame();
    int reds = 0;
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x) {
            const Color4B c = img.getPixel(x, row);
            // Picks the well-covered pixels. The count checked after the loop makes sure that some
            // were found, as the loop would otherwise pass without testing anything.
            if (c.r > 100) {
                ++reds;
                EXPECT_LE(c.r, 129);
                EXPECT_EQ(c.g, 0);
            }
        }
    EXPECT_GT(reds, 10);
}

TEST_F(LabelTest, MissingFontFallsBackToTheDefault) {
    testing_support::ExpectAssetMisses misses;
    std::vector<std::string> lines;
    auto old = engine::setLogSink(
        [&](engine::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    Label* l = Label::createWithTTF("x", "fonts/nothere.ttf", 20);
    // The sink writes into a local vector, so it is taken out straight after the call, before an
    // assertion can leave the test.
    engine::setLogSink(old);
    ASSERT_TRUE(l);
    EXPECT_GT(l->getContentSize().width, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("nothere.ttf"), std::string::npos);
}

// Labels without a font of their own are set in the package's rounded display face; where
// the package has none, or its copy is damaged, in the default font.
TEST_F(LabelTest, PlainLabelsUseTheDisplayFaceWhenThePackageHasIt) {
    auto& files = engine::FileUtils::getInstance();
    // The file lookup is shared by the whole process, so its paths are copied here and put back at
    // the end.
    const auto paths = files.searchPaths();
    const std::string quicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    // Comes before the paths are changed, so leaving the test here does not affect the tests after
    // it.
    ASSERT_TRUE(std::filesystem::exists(quicksand)) << "scripts/setup installs fonts-quicksand";
    files.setSearchPaths({dir_.string()});
    EXPECT_EQ(engine::FontFace::displayFontFile(), engine::FontFace::defaultFontFile());
    EXPECT_EQ(Label::createWithSystemFont("Lumo", 20)->getFontFile(),
              engine::FontFace::defaultFontFile());

    std::filesystem::copy_file(quicksand, dir_ / "fonts" / "Quicksand-Bold.ttf");
    // The file was absent in the lookup above and the search paths have not changed since, so an
    // earlier miss must not be remembered.
    EXPECT_EQ(engine::FontFace::displayFontFile(), "fonts/Quicksand-Bold.ttf");
    Label* plain = Label::createWithSystemFont("Lumo", 20);
    Label* unnamed = Label::createWithTTF("Lumo", "", 20);
    EXPECT_EQ(plain->getFontFile(), "fonts/Quicksand-Bold.ttf");
    EXPECT_EQ(unnamed->getFontFile(), "fonts/Quicksand-Bold.ttf");
    Label* dejavu = Label::createWithTTF("Lumo", engine::FontFace::defaultFontFile(), 20);
    EXPECT_GT(plain->getContentSize().width, 0);
    // The file name alone would not prove which face was used; a different width for the same text
    // and size does.
    EXPECT_NE(plain->getContentSize().width, dejavu->getContentSize().width) << "another face";

    {
        testing_support::ExpectAssetMisses misses;
        const auto other = dir_ / "damaged";
        std::filesystem::create_directories(other / "fonts");
        std::ofstream(other / "fonts" / "Quicksand-Bold.ttf") << "not a font";
        // The damaged copy has the same relative name as the good one already used, so a face
        // remembered by that name alone would hide the damage.
        files.setSearchPaths({other.string()});
        Label* damaged = Label::createWithSystemFont("Lumo", 20);
        EXPECT_EQ(damaged->getFontFile(), engine::FontFace::defaultFontFile());
        // The same size as the label made with the default font shows that the text was really
        // measured with the fallback face.
        EXPECT_EQ(damaged->getContentSize(), dejavu->getContentSize());
    }
    files.setSearchPaths(paths);
}

TEST_F(LabelTest, BitmapFontPlacesGlyphsWithKerning) {
    const std::string font = writeFont(kFont);
    Label* l = Label::createWithBMFont(font, "AB");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getContentSize(), (engine::Size(10, 8)));  // 5 + 6 - 1 wide, one line
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(20, 30);
    scene()->addChild(l);
    const Image& img = frame();
    // 'A' covers x 20..23; 'B' starts at 20 + 5 - 1 = 24. Rows: glyph top 1 below the line top.
    auto win = [&](int x, int y) { return img.getPixel(x, kH - 1 - y); };
    EXPECT_EQ(win(20, 36), (Color4B{255, 255, 255, 255}));  // top row of A (38 - 1 - 1)
    EXPECT_EQ(win(20, 31), (Color4B{255, 255, 255, 255}));  // bottom row of A
    // The line box covers y 30 to 37. A yoffset of 1 leaves row 37 empty, the six glyph rows fill
    // 36 down to 31, and row 30 is left over.
    EXPECT_EQ(win(20, 37), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(win(20, 30), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(win(24, 33), (Color4B{255, 255, 255, 255}));  // B
    // 'B' is 5 pixels wide from x 24, so 28 is its last column and 29 is background again.
    EXPECT_EQ(win(28, 33), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(win(29, 33), (Color4B{0, 0, 0, 255}));
    // Unknown characters are skipped, and the font is reported as lacking them; the string
    // updates the box.
    testing_support::ExpectAssetMisses misses;
    l->setString("A?A\nB");
    EXPECT_TRUE(misses.saw(font)) << "no miss for the '?'";
    // The '?' adds no advance, so the first line is 5 + 5 = 10 wide and the second only 6. Two
    // lines of 8 make the height 16.
    EXPECT_EQ(l->getContentSize(), (engine::Size(10, 16)));
    l->setColor({166, 166, 166});
    // Two 'A' of 24 pixels and one 'B' of 30 make 78. The grey tint darkens the glyphs but keeps
    // them apart from the black background, so the count stays exact.
    EXPECT_EQ(inkOf(frame()).count, 4 * 6 * 2 + 5 * 6);
}

TEST_F(LabelTest, DamagedFontFilesAreRefused) {
    testing_support::ExpectAssetMisses misses;
    // writeFont puts a good page.png beside each of these fonts, so a refusal comes from the font
    // text of the row and not from a lost picture.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"no common line", "info face=x\npage id=0 file=\"page.png\"\n"},
        {"page id out of range",
         "common lineHeight=8 base=6 pages=1\npage id=3 file=\"page.png\"\n"},
        {"page missing", "common lineHeight=8 base=6 pages=2\npage id=0 file=\"page.png\"\n"},
        {"page outside the folder",
         "common lineHeight=8 base=6 pages=1\npage id=0 file=\"../x.png\"\n"},
        {"unreadable page", "common lineHeight=8 base=6 pages=1\npage id=0 file=\"nope.png\"\n"},
        {"absurd line height",
         "common lineHeight=-4 base=6 pages=1\npage id=0 file=\"page.png\"\n"},
    };
    auto old = engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    for (const auto& tc : cases) {
        EXPECT_FALSE(Label::createWithBMFont(writeFont(tc.text), "A")) << tc.name;
    }
    engine::setLogSink(old);
    // Glyph lines that make no sense, or reach outside the page, are dropped one by one.
    std::string text =
        std::string(kFont) +
        "char id=67 x=14 y=0 width=9 height=6 xoffset=0 yoffset=0 xadvance=9 page=0\n"
        "char id=68 x=-1 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=3 page=0\n";
    std::string error;
    // D is refused here for its negative x. C stays for now, although 14 + 9 = 23 goes past the
    // 16-pixel page, and is dropped when the font is loaded.
    auto parsed = engine::parseBMFont(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->glyphs.size(), 3u);  // D dropped by the parser
    EXPECT_EQ(parsed->kerningFor('A', 'B'), -1);
    Label* l = Label::createWithBMFont(writeFont(text), "ABC");
    ASSERT_TRUE(l);
    // This is the width of "AB" alone, so the advance of 9 from the dropped glyph must not be
    // counted.
    EXPECT_EQ(l->getContentSize().width, 10);  // C reaches outside the page: dropped
}

TEST(BMFontParse, DamagedTextNeverCrashes) {
    const std::string good =
        "common lineHeight=8 base=6 pages=1\npage id=0 file=\"p.png\"\n"
        "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
        "kerning first=65 second=66 amount=-1\n";
    // The fixed seed gives the same 5000 texts on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    const char alphabet[] = "=\" \n0123456789-xyidpagecharcommonkerning";
    for (int i = 0; i < 5000; ++i) {
        std::string bad = good;
        // The bound is drawn again before each pass. It lies between 1 and 6, so there is at least
        // one edit and at most six, with small numbers more likely.
        for (int k = 0; k < 1 + static_cast<int>(rng() % 6); ++k) {
            const size_t at = rng() % bad.size();
            switch (rng() % 3) {
                case 0:
                    // The size less one leaves out the terminating zero of the array.
                    bad[at] = alphabet[rng() % (sizeof(alphabet) - 1)];
                    break;
                case 1:
                    // Erasing more than is left simply stops at the end of the string; the start
                    // is always inside it.
                    bad.erase(at, 1 + rng() % 8);
                    break;
                default:
                    bad.insert(at, 1, alphabet[rng() % (sizeof(alphabet) - 1)]);
                    break;
            }
            // The next edit takes a remainder by the length, which must not be 0.
            if (bad.empty())
                bad = "x";
        }
        std::string error;
        auto f = engine::parseBMFont(bad, error);
        // Damaged text may still be acceptable, so neither outcome is wrong by itself. An accepted
        // font must have a positive line height and only glyphs on listed pages, and a refused one
        // must say why.
        if (f) {
            EXPECT_GT(f->lineHeight, 0);
            for (const auto& [id, g] : f->glyphs) {
                EXPECT_GE(g.page, 0);
                EXPECT_LT(g.page, static_cast<int>(f->pageFiles.size()));
            }
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
