/*
 * Checks what SkeletonReader makes of skeleton and atlas JSON: real files from several format
 * versions, hand-written broken files, and files using features the engine does not draw. A parse
 * yields either a result that tests true or a false one with a message in the optional error
 * string. Features that are merely unsupported do not fail the load; they are listed in
 * ignoredFeatures. The real sets also check that names used in the skeleton resolve, either in the
 * atlas or among the armatures of the same file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

// Opened in binary mode so the parser gets the bytes exactly as stored, with no line-end
// conversion. A file that does not open yields an empty string, not an error.
std::string realFile(const std::string& name) {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/realfiles/skeleton/" + name,
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(SkeletonReader, LoadsEveryRealSetWithItsAtlas) {
    struct Case {
        const char* skeleton;
        const char* atlas;
        const char* version;
        // The armature count is for the whole file; the other three describe its first armature
        // only.
        size_t armatures, bones, slots, animations;
        const char* firstAnimation;
        bool ignoresSomething;  // IK or nested features noted
    };
    // To add a set, take the counts from its first armature. progress_bar, for example, has 2
    // armatures, and its 5 bones, 4 slots and 1 animation all belong to armatures[0].
    const Case cases[] = {
        {"bullet_01/bullet_01_ske.json", "bullet_01/bullet_01_tex.json", "5.5", 1, 2, 1, 1, "idle",
         false},
        {"progress_bar/progress_bar_ske.json", "progress_bar/progress_bar_tex.json", "5.5", 2, 5, 4,
         1, "idle", false},
        {"mecha_1406/mecha_1406_ske.json", "mecha_1406/mecha_1406_tex.json", "5.5", 1, 17, 13, 8,
         "idle", true},
        {"dragon_v55/Dragon_ske.json", "dragon_v55/Dragon_tex.json", "5.5", 1, 19, 18, 4, "stand",
         false},
        {"dragon_boy_v50/dragon_boy_ske.json", "dragon_boy_v50/dragon_boy_tex.json", "5.0", 1, 19,
         18, 4, "stand", false},
        {"dragon_boy_v45/DragonBoy.json", "dragon_boy_v45/DragonBoy_texture_1.json", "4.5", 2, 18,
         18, 6, "stand", false},
        {"animation_base_test_v45/AnimationBaseTest.json", "animation_base_test_v45/texture.json",
         "4.5", 2, 5, 4, 1, "idle", false},
    };
    for (const Case& c : cases) {
        std::string err;
        auto ske = SkeletonReader::parseSkeleton(realFile(c.skeleton), c.skeleton, &err);
        // ASSERT, not EXPECT: the lines below dereference the result, and the reader's message
        // says why a set failed.
        ASSERT_TRUE(ske) << err;
        auto atlas = SkeletonReader::parseAtlas(realFile(c.atlas), c.atlas, &err);
        ASSERT_TRUE(atlas) << err;
        EXPECT_EQ(ske->version, c.version) << c.skeleton;
        // Has to stop the test on a mismatch, since armatures[0] is read next.
        ASSERT_EQ(ske->armatures.size(), c.armatures) << c.skeleton;
        const ArmatureData& arm = ske->armatures[0];
        EXPECT_EQ(arm.bones.size(), c.bones) << c.skeleton;
        EXPECT_EQ(arm.slots.size(), c.slots) << c.skeleton;
        EXPECT_EQ(arm.animations.size(), c.animations) << c.skeleton;
        EXPECT_EQ(arm.defaultAnimation, c.firstAnimation) << c.skeleton;
        // Compared as booleans, so this fails both when a noted feature goes unreported and when a
        // fully supported file reports one.
        EXPECT_EQ(!ske->ignoredFeatures.empty(), c.ignoresSomething) << c.skeleton;
        // Parents come before their children, so world transforms can be built in order.
        for (size_t i = 0; i < arm.bones.size(); ++i)
            EXPECT_LT(arm.bones[i].parent, static_cast<int>(i)) << c.skeleton;
        // Every image display names a picture of the atlas.
        for (const ArmatureData& a : ske->armatures) {
            for (const SlotData& s : a.slots) {
                for (const DisplayData& d : s.displays) {
                    // Only pictures and nested armatures refer to something by name that can be
                    // looked up here; other display types are passed over.
                    if (d.type == DisplayData::Type::Image) {
                        EXPECT_NE(atlas->find(d.name), nullptr) << c.skeleton << " " << d.name;
                    } else if (d.type == DisplayData::Type::Armature) {
                        // A nested armature is looked up in the same skeleton file, not in the
                        // atlas.
                        EXPECT_NE(ske->findArmature(d.name), nullptr) << d.name;
                    }
                }
            }
        }
    }
}

TEST(SkeletonReader, ReadsLegacyTimeScaleOffsetAndTrimmedAtlases) {
    auto ske = SkeletonReader::parseSkeleton(realFile("dragon_boy_v45/DragonBoy.json"), "boy");
    ASSERT_TRUE(ske);
    const AnimationData* stand = ske->armatures[0].findAnimation("stand");
    ASSERT_NE(stand, nullptr);
    EXPECT_FLOAT_EQ(stand->timeScale, 20);
    // Durations are stored already multiplied by the time scale: 2 * 20 = 40 frames. Code using
    // the data must not scale them again.
    EXPECT_FLOAT_EQ(stand->duration, 40) << "duration 2 at time scale 20";
    EXPECT_EQ(stand->playTimes, 0);
    EXPECT_FLOAT_EQ(stand->frameRate, 30);
    const BoneTimeline& arm = stand->bones[0];
    // The offset is not scaled, because it is a fraction of the animation's length: 0.9 of 40
    // frames shifts the keys by 36.
    EXPECT_FLOAT_EQ(arm.offset, 0.9f);
    ASSERT_EQ(arm.rotate.size(), 2u);
    // The first key lasts one unscaled frame, which the time scale of 20 turns into 20, so the
    // second key starts there.
    EXPECT_FLOAT_EQ(arm.rotate[1].start, 20) << "frames without a duration last one frame";
    EXPECT_EQ(arm.rotate[0].tween.kind, TweenCurve::Kind::Eased);

    // The clothes armature swaps its picture with display-index key frames.
    const ArmatureData& clothes = ske->armatures[1];
    const int slot = clothes.findSlot("clothes");
    // A name that is not found gives a negative index. The test must stop here, or the cast below
    // would turn it into a huge one.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(clothes.slots[static_cast<size_t>(slot)].displays.size(), 4u);

    auto atlas = SkeletonReader::parseAtlas(realFile("dragon_v55/Dragon_tex.json"), "Dragon_tex");
    ASSERT_TRUE(atlas);
    // Counts the pictures marked as trimmed. Only their presence is checked, so the exact number
    // in the fixture does not matter.
    int trimmed = 0;
    for (const auto& s : atlas->subTextures)
        trimmed += s.trimmed;
    EXPECT_GT(trimmed, 0);
    EXPECT_EQ(atlas->imagePath, "Dragon_tex.png");
}

TEST(SkeletonReader, MalformedFilesAreErrorsWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A message is the file name passed in, then the path of the offending value, then the reason.
    // Array entries appear in the path by index, as in /armature/0/bone/0. Text that is not JSON
    // at all has no path, and a cycle is reported on the bone array since no single bone is to
    // blame.
    const Case cases[] = {
        {"{", "s.json: not valid JSON"},
        {"[]", "s.json: /: expected an object"},
        {R"({"armature":[]})", "s.json: /armature: no armature"},
        {R"({"armature":"x"})", "s.json: /armature: expected an array"},
        {R"({"armature":[{"bone":[{"name":"a","parent":"nobody"}]}]})",
         "s.json: /armature/0/bone/0: unknown parent bone \"nobody\""},
        {R"({"armature":[{"bone":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]}]})",
         "s.json: /armature/0/bone: bones form a cycle of parents"},
        {R"({"armature":[{"bone":[{"name":"a","transform":{"x":"far"}}]}]})",
         "s.json: /armature/0/bone/0/transform/x: expected a number"},
        {R"({"armature":[{"bone":[{"name":"a"}],"slot":[{"name":"s","parent":"zz"}]}]})",
         "s.json: /armature/0/slot/0/parent: unknown bone"},
        {R"({"armature":[{"bone":[{"name":"a"}],"animation":[{"name":"x","bone":[{"name":"a",
            "translateFrame":[{"duration":-3}]}]}]}]})",
         "s.json: /armature/0/animation/0/bone/0/translateFrame/0/duration: negative duration"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by an earlier one cannot make a later one
        // pass.
        std::string err;
        EXPECT_FALSE(SkeletonReader::parseSkeleton(c.text, "s.json", &err)) << c.text;
        // The whole message is compared, so changing its wording or path means changing this
        // table.
        EXPECT_EQ(err, c.error);
    }
    std::string err;
    EXPECT_FALSE(SkeletonReader::parseAtlas(R"({"imagePath":"a.png"})", "a.json", &err));
    // For a missing member the path names where it should have been.
    EXPECT_EQ(err, "a.json: /SubTexture: missing");
    EXPECT_FALSE(
        SkeletonReader::parseAtlas(R"({"SubTexture":[{"name":"n","width":-4}]})", "a.json", &err));
    // The same string served the call before, so this also needs the reader to replace the old
    // message, not append to it. The path stops at the rectangle and does not name the width.
    EXPECT_EQ(err, "a.json: /SubTexture/0: negative rectangle");
}

TEST(SkeletonReader, UnsupportedFeaturesStillLoad) {
    const char* text = R"({"version":"5.5","armature":[{"name":"a","bone":[{"name":"root"}],
        "slot":[{"name":"s","parent":"root"}],
        "ik":[{"name":"k","bone":"root","target":"root"}],
        "skin":[{"slot":[{"name":"s","display":[{"type":"mesh","name":"m"},{"name":"img"}]}]}],
        "animation":[{"name":"go","duration":10,"ffd":[{"name":"m"}]}]}]})";
    auto d = SkeletonReader::parseSkeleton(text, "u.json");
    ASSERT_TRUE(d);
    // The text has the IK constraint first, then the mesh, then the FFD timeline. The list comes
    // out in alphabetical order instead, and the comparison depends on that order.
    EXPECT_EQ(d->ignoredFeatures, (std::vector<std::string>{"FFD (deform) timelines",
                                                            "IK constraints", "mesh displays"}));
    const auto& displays = d->armatures[0].slots[0].displays;
    // The mesh keeps its place in the list although it is not drawn. Dropping it would move the
    // image from index 1 to 0, and display-index keys would then pick the wrong picture.
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].type, DisplayData::Type::Unsupported);
    // A display with no type in the JSON is an image.
    EXPECT_EQ(displays[1].type, DisplayData::Type::Image);
}
