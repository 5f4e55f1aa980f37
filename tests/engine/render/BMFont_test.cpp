/*
 * Feeds damaged and intact bitmap font text to the parser, the loader and the label, and checks
 * what each refuses, drops or reports. The parser works on text alone and explains a refusal in an
 * error string. The loader adds the page pictures, so it can also drop glyphs that do not fit on
 * their page. A label then shows whether the glyphs left are enough for its string. The fixture
 * provides real page files and keeps the log lines, so a test can check that a failure names the
 * font.
 */
#include "engine/render/BMFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "support/AssetMisses.h"
#include "support/EngineTest.h"

namespace {

using engine::BMFont;
using engine::Image;
using engine::RefPtr;

// Fonts written to a folder of their own, with 8 x 8 opaque white pages "a.png" and
// "b.png" next to them; every log line is kept.
class BMFontTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumo_bmfont_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        RefPtr<Image> page = Image::createWithRGBA(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                page->setPixel(x, y, {255, 255, 255, 255});
        ASSERT_TRUE(page->saveToFile((dir_ / "a.png").string()));
        ASSERT_TRUE(page->saveToFile((dir_ / "b.png").string()));
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is destroyed. Lines are kept as "tag: message".
        oldSink_ =
            engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view m) {
                logged_.push_back(std::string(tag) + ": " + std::string(m));
            });
    }
    void TearDown() override {
        engine::setLogSink(oldSink_);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    // Returns the full path, so a font can be loaded without adding a search path. The temporary
    // stream closes at the end of its statement, so the text is written out before anyone reads
    // the file.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path dir_;
    engine::LogSink oldSink_;
    std::vector<std::string> logged_;
};

// A file that cannot be opened gives an empty string rather than an error, so the caller has to
// check for that.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The fuzzer's find: a second common line with fewer pages left a glyph on page 1 of a
// one-page font, and loading read past the page list.
TEST_F(BMFontTest, SecondCommonLineIsRefusedWithALineNamingTheFile) {
    testing_support::ExpectAssetMisses misses;
    const std::string text = readFile(std::filesystem::path(LUMO_SOURCE_DIR) / "fuzz" /
                                      "regressions" / "bmfont_second_common_line.fnt");
    ASSERT_FALSE(text.empty());
    std::string error;
    EXPECT_FALSE(engine::parseBMFont(text, error));
    EXPECT_NE(error.find("second common line"), std::string::npos) << error;

    // The same text now goes through the loader, which must return null and log exactly one line
    // holding both the file name and the parser's reason.
    const std::string file = write("second_common.fnt", text);
    EXPECT_EQ(BMFont::load(file), nullptr);
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find("second_common.fnt"), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[0].find("second common line"), std::string::npos) << logged_[0];
}

TEST_F(BMFontTest, GlyphsOnMissingPagesOrOutsideTheirPageAreDropped) {
    const std::string text =
        "common lineHeight=10 base=8 pages=2\n"
        "page id=0 file=\"a.png\"\n"
        "page id=1 file=\"b.png\"\n"
        "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n"
        "char id=66 x=4 y=4 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=1\n"
        "char id=67 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=2\n"
        "char id=68 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=-1\n"
        "char id=69 x=2147483647 y=0 width=8 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"
        "char id=70 x=0 y=2147483600 width=1 height=100 xoffset=0 yoffset=0 xadvance=1 page=1\n"
        "char id=71 x=5 y=0 width=4 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"
        "kernings count=-5\n"
        "kerning first=65 second=66 amount=-1\n"
        "kerning first=65 second=90 amount=2\n"  // a pair with an unknown glyph is harmless
        "kerning first=-3 second=66 amount=1\n"
        "kerning first=66 second=65 amount=99999\n";
    // Of the dropped glyphs, only C and D are checked on the parsed text. E, F and G are checked
    // after loading, when the page pictures are known.
    std::string error;
    auto parsed = engine::parseBMFont(text, error);
    ASSERT_TRUE(parsed) << error;
    // Pages 2 and -1 do not exist.
    EXPECT_EQ(parsed->glyphs.count('C'), 0u);
    EXPECT_EQ(parsed->glyphs.count('D'), 0u);
    EXPECT_EQ(parsed->kerningFor('A', 'B'), -1);
    EXPECT_EQ(parsed->kerningFor('A', 'Z'), 2);
    EXPECT_EQ(parsed->kerningFor('B', 'A'), 0);  // absurd amount dropped
    // The pairs A-B and A-Z stay. The one with the negative id and the one with amount 99999 are
    // gone.
    EXPECT_EQ(parsed->kerning.size(), 2u);

    // For E, x + width is 2147483655, and for F, y + height is 2147483700. Both exceed the largest
    // 32-bit int, so a bounds check that added them as int could overflow and let the glyph
    // through. B ends at 4 + 4 = 8, exactly on the page edge, and is kept.
    auto font = BMFont::load(write("pages.fnt", text));
    ASSERT_TRUE(font);
    ASSERT_EQ(font->pages.size(), 2u);
    std::vector<uint32_t> kept;
    for (const auto& [id, g] : font->data.glyphs) {
        kept.push_back(id);
        // The cast turns a negative page into a huge number, so this one comparison covers both
        // ends of the range.
        ASSERT_LT(static_cast<size_t>(g.page), font->pages.size());
    }
    // Sorting keeps the comparison independent of the order in which the glyph map is walked.
    std::sort(kept.begin(), kept.end());
    // E and F reach (far) outside their page, G by one pixel.
    EXPECT_EQ(kept, (std::vector<uint32_t>{'A', 'B'}));
}

// A counter font ("0"-"9", " ", "/") as the asset generator writes it, one pixel a glyph.
std::string counterFont() {
    std::string text =
        "info face=\"Sans\" size=8\n"
        "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1 packed=0\n"
        "page id=0 file=\"a.png\"\n"
        "chars count=12\n";
    std::string ids = "0123456789 /";
    // Glyphs fill the 8-pixel-wide page row by row: '7' at index 7 sits at x 7, y 0, and '8' at
    // index 8 wraps to x 0, y 1. The id is the character code, 48 for '0'.
    for (size_t i = 0; i < ids.size(); ++i)
        text += "char id=" + std::to_string(int(ids[i])) + " x=" + std::to_string(i % 8) +
                " y=" + std::to_string(i / 8) + " width=1 height=1 xoffset=0 yoffset=0 xadvance=2 page=0\n";
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text does not loop. The searched text must not be empty, as that would match at every
    // position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A font that lost glyphs a label needs is a bad asset: the miss names the font (a strict
// headless run fails with it; the window logs it once), whether the loader or the label
// finds it out.
TEST_F(BMFontTest, DamagedGlyphLinesMakeABadAssetNamingTheFont) {
    const std::string good = counterFont();
    // Code 53 is '5', so the cut leaves only the digits 0 to 4. The space and the slash come last
    // in the file and are lost, and the label below needs both.
    const std::string cut = good.substr(0, good.find("char id=53"));
    // The label text "0 / 10" needs four glyphs: '0', '1', space and '/'. Code 49 is '1', so
    // losing that line or giving it another id leaves the label short. A count of 11 for 12 glyph
    // lines is tolerated, while a count far above the real number is not.
    const struct {
        const char* name;
        std::string text;
        bool bad;
    } cases[] = {
        {"intact", good, false},
        {"every glyph on page 99", replaced(good, "page=0", "page=99"), true},
        {"half a file", cut, true},
        {"a flipped tag", replaced(good, "char id=49 ", "chaz id=49 "), true},
        {"a flipped id", replaced(good, "id=49 ", "id=113 "), true},
        {"a count one off, as real files have", replaced(good, "count=12", "count=11"), false},
        {"scaleW=0", replaced(good, "scaleW=8", "scaleW=0"), true},
        {"count=1e9", replaced(good, "count=12", "count=1e9"), true},
        {"a larger count", replaced(good, "count=12", "count=1000000000"), true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ExpectAssetMisses misses;
        // Each row gets a new file name because a font file is read once per process; a reused
        // name would give the result of an earlier row.
        const std::string name = "counter" + std::to_string(n++) + ".fnt";
        write(name, c.text);
        engine::FileUtils::getInstance().addSearchPath(dir_.string());
        engine::Label* label = engine::Label::createWithBMFont(name, "0 / 10");
        // Compared with the flag, this checks both directions: a bad font must be reported and an
        // intact one must not. For bad rows the label itself is left unchecked.
        EXPECT_EQ(misses.saw(name), c.bad);
        if (!c.bad) {
            EXPECT_NE(label, nullptr);
        }
        for (const auto& m : misses.seen())
            EXPECT_EQ(m.file, name);
    }
}

// The error column holds a part of the expected message. Even an identical second common line is
// refused, and a page line needs the common line before it, because its id is checked against the
// page count given there.
TEST(BMFontParse, PageCountIsFixedByTheOneCommonLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // null: accepted
    } cases[] = {
        {"second common line with more pages",
         "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n"
         "common lineHeight=10 base=8 pages=2\npage id=1 file=\"b.png\"\n",
         "second common line"},
        {"repeated identical common line",
         "common lineHeight=10 base=8 pages=1\ncommon lineHeight=10 base=8 pages=1\n"
         "page id=0 file=\"a.png\"\n",
         "second common line"},
        {"page line before the common line",
         "page id=0 file=\"a.png\"\ncommon lineHeight=10 base=8 pages=1\n", "bad page line"},
        {"one common line", "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\n",
         nullptr},
    };
    for (const auto& tc : cases) {
        std::string error;
        auto parsed = engine::parseBMFont(tc.text, error);
        if (!tc.error) {
            EXPECT_TRUE(parsed) << tc.name << ": " << error;
            continue;
        }
        EXPECT_FALSE(parsed) << tc.name;
        EXPECT_NE(error.find(tc.error), std::string::npos) << tc.name << ": " << error;
    }
}

}  // namespace
