// The generator end to end on small recipe folders: numbered items, clear errors naming the
// recipe, and stale files removed only from a package folder it made itself.
#include "tools/assetgen/Generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/particles/ParticleDescription.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own under the system's temporary directory, with the recipes,
// the package and the intermediate files side by side in it. A test writes its inputs through the
// helpers first and then calls generate(options_), which reads them from disk; nothing is handed
// over in memory.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests apart and the process id keeps apart two runs of the same
        // test at one time, as when tests run in parallel.
        base_ = fs::temp_directory_path() /
                ("assetgen-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        // A run that crashed never reached TearDown, and process ids come round again. Files left
        // in the folder would upset the counts of written and removed files.
        fs::remove_all(base_);
        // Only the recipe folder is made here. The output and temporary folders are left to the
        // generator, so the output folder counts as one it made itself.
        fs::create_directories(base_ / "assets/recipes");
        options_.assetsDir = base_ / "assets";
        options_.outDir = base_ / "out";
        options_.tempDir = base_ / "tmp";
    }
    void TearDown() override { fs::remove_all(base_); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // generate() can read it. Writing a name again replaces the old text, while recipes under
    // other names stay and are read again by the next run.
    void recipe(const std::string& name, const std::string& text) {
        std::ofstream(base_ / "assets/recipes" / name) << text;
    }
    // Tests that never call this run with no character sheet at all, and must still generate
    // without errors.
    void sheet(const std::string& text) { std::ofstream(base_ / "assets/characters.json") << text; }
    // The name may hold a subfolder, as in "sub/bad.csb", and an ofstream does not create folders,
    // so the parent is made first.
    void layout(const std::string& name, const std::string& text) {
        fs::create_directories((base_ / "assets/layouts" / name).parent_path());
        std::ofstream(base_ / "assets/layouts" / name) << text;
    }

    fs::path base_;
    assetgen::GeneratorOptions options_;
};

// The range in "for" includes both ends: [1, 3] gives dot1.png, dot2.png and dot3.png. The number
// replaces {n} in the file name, in the fill and in the drawn text alike.
constexpr const char* kDots = R"({"pictures": [
  {"for": [1, 3], "file": "dot{n}.png", "size": [16, 16],
   "ops": [{"op": "circle", "c": [8, 8], "r": 6, "fill": "pal:{n}"},
           {"op": "text", "text": "{n}", "c": [8, 8], "size": 8}]}]})";

TEST_F(GeneratorTest, MakesOnePictureForEveryNumber) {
    recipe("dots.json", kDots);
    auto r = assetgen::generate(options_);
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list. The same holds wherever this line is repeated below.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_EQ(r.written, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(fs::is_regular_file(options_.outDir / ("dot" + std::to_string(n) + ".png")));
}

TEST_F(GeneratorTest, NamesTheRecipeOfAnError) {
    recipe(
        "bad.json",
        R"({"pictures": [{"file": "a.png", "size": [8, 8], "ops": [{"op": "circle", "c": [1, 1]}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    // The whole text is compared, so the path to the fault is part of the contract: recipe,
    // picture index, operation index with its name, then the missing key.
    EXPECT_EQ(r.errors[0], "recipes/bad.json: pictures[0]: ops[0] circle: missing \"r\"");
}

// The two recipes differ only in size. The error has to name a.json as the earlier maker, so the
// test also depends on a.json being taken before b.json.
TEST_F(GeneratorTest, RefusesTwoRecipesForOneFile) {
    recipe("a.json", R"({"pictures": [{"file": "x.png", "size": [1, 1]}]})");
    recipe("b.json", R"({"pictures": [{"file": "x.png", "size": [2, 2]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("\"x.png\" is also made by recipes/a.json"), std::string::npos);
}

// The dots recipe yields dot1 to dot3, so the layout using dot2.png passes and the one using
// dot9.png fails. One bad layout must not hold back the good one.
TEST_F(GeneratorTest, ChecksLayoutsAgainstWhatThePackageHolds) {
    recipe("dots.json", kDots);
    layout("good.csb", R"({"format": "lumo-layout", "version": 1,
      "root": {"type": "sprite", "file": "dot2.png"}})");
    layout("sub/bad.csb", R"({"format": "lumo-layout", "version": 1,
      "root": {"type": "sprite", "file": "dot9.png"}})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    // A layout is named by its path below the layouts folder, without the folder itself, followed
    // by the place of the value inside the JSON.
    EXPECT_EQ(r.errors[0], "sub/bad.csb: /root/file: \"dot9.png\" is not in the package");
    EXPECT_TRUE(fs::is_regular_file(options_.outDir / "good.csb"));
    EXPECT_FALSE(fs::exists(options_.outDir / "sub/bad.csb"));
}

TEST_F(GeneratorTest, RemovesStaleFilesOnlyFromItsOwnFolder) {
    recipe("dots.json", kDots);
    // This first run creates the output folder and so makes it the generator's own; without it the
    // stale file below would count as somebody else's.
    ASSERT_TRUE(assetgen::generate(options_).errors.empty());
    std::ofstream(options_.outDir / "stale.png") << "old";
    auto r = assetgen::generate(options_);
    // Only stale.png counts: the three dots are made again by the second run and are not stale.
    EXPECT_EQ(r.removed, 1);
    EXPECT_FALSE(fs::exists(options_.outDir / "stale.png"));

    // A folder that held files before the generator first wrote to it is never cleaned.
    options_.outDir = base_ / "someone-elses";
    fs::create_directories(options_.outDir);
    std::ofstream(options_.outDir / "keep.txt") << "mine";
    // The second run is the harder one: by then the folder also holds the generator's own output,
    // and that must not turn it into a folder it may clean.
    for (int run = 0; run < 2; ++run) {
        r = assetgen::generate(options_);
        ASSERT_TRUE(r.errors.empty());
        EXPECT_EQ(r.removed, 0);
    }
    EXPECT_TRUE(fs::exists(options_.outDir / "keep.txt"));
}

// Follows one part through both files: the skeleton JSON with its bone animation, and the atlas
// that says where the part's picture lies.
TEST_F(GeneratorTest, WritesASkeletonWithItsAtlas) {
    recipe("sk.json", R"({"skeletons": [{"dir": "dragonbone/t", "name": "t",
      "parts": [{"name": "p", "size": [10, 20], "ops": [{"op": "fill", "color": "#ff0000"}]}],
      "bones": [{"name": "b", "x": 5}],
      "slots": [{"name": "s", "bone": "b", "part": "p"}],
      "animations": [{"duration": 10, "bones": {"b": {"rotate": [[0, 0], [5, 10], [10, 0]]}}}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    std::ifstream ske(options_.outDir / "dragonbone/t/t.json");
    auto j = nlohmann::json::parse(ske);
    EXPECT_EQ(j["version"], "5.5");
    const auto& arm = j["armature"][0];
    EXPECT_EQ(arm["animation"][0]["playTimes"], 0);  // backgrounds loop for ever
    EXPECT_EQ(arm["animation"][0]["bone"][0]["rotateFrame"].size(), 3u);
    // The keys sit at 0, 5 and 10 in an animation 10 long. The last one is already on the end, so
    // it has 10 - 10 = 0 left to last.
    EXPECT_EQ(arm["animation"][0]["bone"][0]["rotateFrame"][2]["duration"], 0);
    std::ifstream atlasIn(options_.outDir / "dragonbone/t/texture.json");
    auto atlas = nlohmann::json::parse(atlasIn);
    EXPECT_EQ(atlas["imagePath"], "texture.png");
    EXPECT_EQ(atlas["SubTexture"][0]["name"], "p");
    // This is the width of the part, 10 of its 10 x 20, and not that of the atlas page.
    EXPECT_EQ(atlas["SubTexture"][0]["width"], 10);
}

// The last key is at 5 while the animation lasts 10, so the second half has no key to move
// towards. The generator must refuse this and not guess an ending.
TEST_F(GeneratorTest, RefusesAnAnimationThatDoesNotEndOnItsLength) {
    recipe("sk.json", R"({"skeletons": [{"dir": "d", "name": "t",
      "parts": [{"name": "p", "size": [4, 4]}], "slots": [{"name": "p"}],
      "bones": [{"name": "b"}],
      "animations": [{"duration": 10, "bones": {"b": {"rotate": [[0, 0], [5, 10]]}}}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("the last key frame must sit on the animation's end"),
              std::string::npos)
        << r.errors[0];
}

}  // namespace

namespace {

// Reads in binary so that sound bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which the callers' size, text and count checks then turn into a failure.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GeneratorTest, EncodesSoundsAsMp3) {
    recipe("s.json", R"({"sounds": [
      {"file": "sound/tick.mp3", "voices": [{"wave": "sine", "from": 880, "length": 0.1}]},
      {"file": "sound/tune.mp3", "loop": true, "melody": {"tempo": 120, "tracks": [
        {"wave": "triangle", "notes": "C5/1 -/1 E5/0.5 G5/1.5"}]}}]})");
    auto r = assetgen::generate(options_);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    for (const char* f : {"sound/tick.mp3", "sound/tune.mp3"}) {
        std::string bytes = readFile(options_.outDir / f);
        // This must be an ASSERT: it leaves the test on a missing or tiny file, before the first
        // two bytes are looked at.
        ASSERT_GT(bytes.size(), 200u) << f;
        // No ID3 tag: the file starts with an MPEG audio frame header.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << f;
        // The frame header opens with eleven set bits: eight in the first byte and the top three
        // of the second, which 0xE0 picks out. The casts matter because a plain char may be
        // signed, and 0xFF would then compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]) & 0xE0, 0xE0) << f;
    }
    // is_empty throws on a path that does not exist, so the temporary folder itself has to remain
    // after the run.
    EXPECT_TRUE(fs::is_empty(options_.tempDir)) << "the intermediate WAV files are removed";
}

// Note letters run from A to G, so H5 cannot be played. The error gives the sound's index and the
// note as written.
TEST_F(GeneratorTest, RefusesABadNote) {
    recipe("s.json", R"({"sounds": [{"file": "x.mp3", "melody": {"tempo": 120, "tracks": [
        {"notes": "H5/1"}]}}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "recipes/s.json: sounds[0]: bad note H5");
}

TEST_F(GeneratorTest, WritesABitmapFontWhoseCellsFitItsPage) {
    recipe("f.json",
           R"({"fonts": [{"file": "fonts/n.fnt", "size": 40, "chars": " 0123456789:"}]})");
    auto r = assetgen::generate(options_);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    std::istringstream fnt(readFile(options_.outDir / "fonts/n.fnt"));
    ASSERT_TRUE(fs::is_regular_file(options_.outDir / "fonts/n.png"));
    int scaleW = 0, scaleH = 0, lineHeight = 0, base = 0, chars = 0;
    std::string line;
    // Searching for " key=" with its leading space keeps x from matching inside another field's
    // name. The offset skips that space and the equals sign: for x it is 1 + 2 = 3 characters. A
    // missing field gives -9999, which fails the lower bounds on x, xadvance and base.
    auto field = [](const std::string& l, const std::string& key) {
        auto p = l.find(" " + key + "=");
        return p == std::string::npos ? -9999 : std::stoi(l.substr(p + key.size() + 2));
    };
    // The page size is taken from the "common" line, so that line must come before the glyphs;
    // otherwise scaleW and scaleH are still 0 when the cells are checked.
    while (std::getline(fnt, line)) {
        if (line.starts_with("common ")) {
            scaleW = field(line, "scaleW");
            scaleH = field(line, "scaleH");
            lineHeight = field(line, "lineHeight");
            base = field(line, "base");
        } else if (line.starts_with("page ")) {
            // The page is named without its folder, since the picture lies beside the .fnt file in
            // fonts.
            EXPECT_NE(line.find("file=\"n.png\""), std::string::npos) << line;
        } else if (line.starts_with("char ")) {
            // The space in "char " keeps the "chars" count line from being counted as a glyph.
            ++chars;
            int x = field(line, "x"), y = field(line, "y");
            int w = field(line, "width"), h = field(line, "height");
            EXPECT_GE(x, 0) << line;
            EXPECT_LE(x + w, scaleW) << line;
            EXPECT_LE(y + h, scaleH) << line;
            // This holds for the space character too: it draws nothing but must still move the pen
            // on.
            EXPECT_GT(field(line, "xadvance"), 0) << line;
        }
    }
    // One space, ten digits and a colon: 1 + 10 + 1 = 12.
    EXPECT_EQ(chars, 12);
    EXPECT_GT(base, 0);
    EXPECT_LE(base, lineHeight);
}

}  // namespace

namespace {

// Particle descriptions are written as XML by an XML library: names that XML must escape
// come back as they were when the engine reads the file.
TEST_F(GeneratorTest, WritesParticlesTheEngineReadsBackWithEscapedNames) {
    recipe("p.json", R"({"particles": [{"file": "fx/<a&b>.plist",
      "texture": {"file": "fx/<a&b>.png", "size": [8, 8],
                  "ops": [{"op": "circle", "c": [4, 4], "r": 3, "fill": "#ffffff"}]},
      "params": {"maxParticles": 12, "duration": 0.25, "startColor": "#ff000080"}}]})");
    auto r = assetgen::generate(options_);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    const std::string text = readFile(options_.outDir / "fx/<a&b>.plist");
    // Looks at the raw text first: a writer and a reader that both skipped escaping could agree
    // with each other and still leave broken XML.
    EXPECT_NE(text.find("&lt;a&amp;b&gt;.png"), std::string::npos) << text;
    std::string error;
    auto d = engine::ParticleReader::parse(text, "fx/<a&b>.plist", &error);
    // Stops here when parsing failed, because the checks below dereference the result.
    ASSERT_TRUE(d) << error;
    // The texture comes back without its fx/ folder, as a name beside the description file.
    EXPECT_EQ(d->textureFileName, "<a&b>.png");
    EXPECT_EQ(d->maxParticles, 12);
    EXPECT_FLOAT_EQ(d->duration, 0.25f);
    // The recipe has no parameter for this, so it has to be filled in on the way from recipe to
    // engine.
    EXPECT_TRUE(d->autoRemoveOnFinish);
    // The last two digits of the colour are its opacity: 0x80 is 128, about 0.502. One step is
    // 1/255, about 0.0039, so the tolerance lets no neighbouring value through.
    EXPECT_NEAR(d->startColor.a, 128 / 255.0, 1e-3);
}

}  // namespace

namespace {

// Icons are shapes in the recipes: a picture draws one by name, a wrong shape or a second
// icon of one name is an error naming the recipe.
TEST_F(GeneratorTest, DrawsIconsFromTheirRecipes) {
    // The unknown shape "cloud" is not reported against this recipe. It comes to light when a
    // picture draws the icon, so the error names p.json and the picture.
    recipe("icons.json", R"({"icons": [
      {"name": "dot", "shapes": [{"shape": "circle", "c": [0.5, 0.5], "r": 0.4}]},
      {"name": "blob", "shapes": [{"shape": "cloud", "c": [0.5, 0.5]}]}]})");
    recipe("p.json", R"({"pictures": [
      {"file": "a.png", "size": [20, 20], "ops": [{"op": "icon", "name": "dot", "rect": [0, 0, 20, 20], "color": "#ff0000"}]},
      {"file": "b.png", "size": [20, 20], "ops": [{"op": "icon", "name": "blob", "rect": [0, 0, 20, 20]}]},
      {"file": "c.png", "size": [20, 20], "ops": [{"op": "icon", "name": "gone", "rect": [0, 0, 20, 20]}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("recipes/p.json: pictures[1]"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("unknown icon shape \"cloud\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("unknown icon \"gone\""), std::string::npos) << r.errors[1];
    // A picture that is in order is written even though others in the same recipe failed.
    ASSERT_TRUE(fs::is_regular_file(options_.outDir / "a.png"));

    // The two broken pictures of p.json are still on disk, yet a single error is expected: a bad
    // definition is reported alone, without the picture errors.
    recipe("more.json", R"({"icons": [{"name": "dot", "shapes": []}]})");
    r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "recipes/more.json: icons[0]: icon \"dot\" is defined twice");
}

// A character kit: named drawings that pictures place, scale and nest; an unknown part, a
// part that draws itself and a second part of one name are errors naming the recipe.
TEST_F(GeneratorTest, DrawsKitPartsWherePicturesPlaceThem) {
    // The part "loop" draws itself. Defining it is no error; drawing it is, and the message shows
    // that a limit on nesting depth ends the recursion.
    recipe("kit.json", R"({"parts": [
      {"name": "dot", "ops": [{"op": "circle", "c": [0, 0], "r": 3, "fill": "#ff0000"}]},
      {"name": "pair", "ops": [{"op": "part", "name": "dot", "at": [-5, 0]},
                               {"op": "part", "name": "dot", "at": [5, 0]}]},
      {"name": "loop", "ops": [{"op": "part", "name": "loop"}]}]})");
    // Scale 2 applies to the offsets and the radius alike: the dots land at 20 - 10 = 10 and 20 +
    // 10 = 30 with radius 6, covering about 4 to 16 and 24 to 36 across. Column 20 lies in the
    // gap.
    recipe("p.json", R"({"pictures": [
      {"file": "a.png", "size": [40, 20], "ops": [{"op": "part", "name": "pair", "at": [20, 10], "scale": 2}]},
      {"file": "b.png", "size": [8, 8], "ops": [{"op": "part", "name": "gone"}]},
      {"file": "c.png", "size": [8, 8], "ops": [{"op": "part", "name": "loop"}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("unknown part \"gone\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("nests too deep"), std::string::npos) << r.errors[1];
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile((options_.outDir / "a.png").string()));
    EXPECT_GT(image.getPixel(10, 10).a, 200);  // left dot at 20 - 2 x 5
    EXPECT_GT(image.getPixel(30, 10).a, 200);  // right dot
    EXPECT_EQ(image.getPixel(20, 10).a, 0);    // nothing between them
    EXPECT_EQ(image.getPixel(10, 10).r, 255);

    recipe("more.json", R"({"parts": [{"name": "dot", "ops": []}]})");
    r = assetgen::generate(options_);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "recipes/more.json: parts[0]: part \"dot\" is defined twice");
}

// The character sheet's colours are recipe colours named by their keys, with an optional
// opacity; a name the sheet lacks, a bad opacity or a broken sheet is a clear error.
TEST_F(GeneratorTest, TakesCharacterColoursFromTheSheet) {
    // The "_" entry and the style "long" are not colours; the sheet must load with them in it.
    sheet(R"({"_": "notes", "girl": {"hair": {"style": "long", "lit": "#f9c74f"}, "eyes": {"iris": "#4a7fc1"}}})");
    // The hair colour fills columns 0 to 3 and the iris colour columns 4 to 7, so the pixels read
    // below at x = 1 and x = 6 lie well inside one colour each. The opacity after the slash is two
    // hex digits.
    recipe("p.json", R"({"pictures": [
      {"file": "a.png", "size": [8, 8], "ops": [
        {"op": "rrect", "rect": [0, 0, 4, 8], "fill": "@girl.hair.lit"},
        {"op": "rrect", "rect": [4, 0, 4, 8], "fill": "@girl.eyes.iris/80"}]}]})");
    auto r = assetgen::generate(options_);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile((options_.outDir / "a.png").string()));
    const engine::Color4B hair = image.getPixel(1, 4), eyes = image.getPixel(6, 4);
    EXPECT_EQ(hair.r, 0xf9);
    EXPECT_EQ(hair.g, 0xc7);
    EXPECT_EQ(hair.b, 0x4f);
    EXPECT_NEAR(eyes.a, 0x80, 1);

    // One failing input: the sheet's text, the colour the picture asks for, and a piece of the
    // error expected.
    struct Case {
        const char* sheet;
        const char* colour;
        const char* error;
    };
    // The first two rows have a good sheet and a bad reference. The last two use a plain white, so
    // the error can come only from reading the sheet, which is checked even when no picture uses
    // it. For the cut-off JSON only the file name is compared, as the parser's own words follow.
    const Case cases[] = {
        {R"({"girl": {"hair": {"lit": "#f9c74f"}}})", "@girl.hair.shade", "no character colour named @girl.hair.shade"},
        {R"({"girl": {"hair": {"lit": "#f9c74f"}}})", "@girl.hair.lit/8", "bad opacity in colour: @girl.hair.lit/8"},
        {R"({"girl": {"hair": {"lit": "#f9c7"}}})", "#ffffff", "characters.json: girl.hair.lit: bad colour: #f9c7"},
        {R"({"girl": )", "#ffffff", "characters.json: "},
    };
    for (const Case& c : cases) {
        // Both files are overwritten in each round, so no case sees the sheet or the picture of
        // the one before.
        sheet(c.sheet);
        // The recipe is cut in two around the colour, which goes between the quotes. The first
        // half is made a std::string because two character pointers cannot be added.
        recipe("p.json", std::string(R"({"pictures": [{"file": "a.png", "size": [8, 8], "ops": [{"op": "circle", "c": [4, 4], "r": 3, "fill": ")") +
                             c.colour + R"("}]}]})");
        r = assetgen::generate(options_);
        ASSERT_EQ(r.errors.size(), 1u) << c.colour;
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
    }
}

}  // namespace
