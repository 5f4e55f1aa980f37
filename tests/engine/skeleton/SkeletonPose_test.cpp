/*
 * Checks the path from skeleton JSON to a posed armature: SkeletonReader::parseSkeleton builds the
 * data, sampleArmature fills an ArmaturePose for one frame, and the results are compared with
 * numbers worked out from the keys. Times given to sampleArmature are frames, not seconds, and may
 * be fractional. Key translations and rotations come on top of the bone's setup transform. One
 * pose object is reused for several samples, so each call must replace what the last one left
 * there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

// root at (10, 0) turned 90 degrees (clockwise on screen, y down); arm 20 along the root;
// hand 5 along the arm, not inheriting scale. "wave" (10 frames at 10 a second): the arm
// turns 0 -> 90 over the whole animation; the root moves 0 -> 10 along x in frames 0..5 and
// then holds; the root doubles its size from frame 5 (no tween).
const char* kArm = R"({"version":"5.5","frameRate":10,"armature":[{"name":"a","frameRate":10,
  "bone":[{"name":"hand","parent":"arm","inheritScale":false,"transform":{"x":5}},
          {"name":"root","transform":{"x":10,"skX":90,"skY":90}},
          {"name":"arm","parent":"root","transform":{"x":20}}],
  "slot":[{"name":"s","parent":"arm","color":{"aM":50}}],
  "animation":[{"name":"wave","duration":10,"playTimes":3,
    "bone":[{"name":"arm","rotateFrame":[{"duration":10,"tweenEasing":0},{"duration":0,"rotate":90}]},
            {"name":"root","translateFrame":[{"duration":5,"tweenEasing":0},{"duration":5,"x":10}],
             "scaleFrame":[{"duration":5},{"duration":5,"x":2,"y":2}]}],
    "slot":[{"name":"s","colorFrame":[{"duration":4,"tweenEasing":0,"value":{"aM":0}},
                                      {"duration":6,"value":{"aM":100}}]}]}]}]})";

// Both axes are checked even if the first is off, because EXPECT does not stop the test; `what`
// tells the calls apart in the output.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// A file that cannot be opened is not reported here: the result is then an empty string, and the
// caller's check on the parse result is what stops the test.
std::string realFile(const std::string& name) {
    std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/realfiles/skeleton/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(SkeletonPose, BoneWorldTransformsAtKnownFrames) {
    auto ske = SkeletonReader::parseSkeleton(kArm, "arm.json");
    ASSERT_TRUE(ske);
    const ArmatureData& arm = ske->armatures[0];
    // The JSON lists the hand before its parents, and the reader may reorder bones so that parents
    // come first. Indices are therefore looked up by name, not taken from the order in the text.
    const int root = arm.findBone("root"), a = arm.findBone("arm"), hand = arm.findBone("hand");
    const AnimationData* wave = arm.findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->playTimes, 3);
    // 10 frames at 10 frames a second make one second.
    EXPECT_FLOAT_EQ(wave->durationSeconds(), 1.0f);

    ArmaturePose pose;
    sampleArmature(arm, nullptr, 0, pose);  // setup pose
    // The root's 90 degree turn sends the arm's offset (20, 0) to (0, 20), which added to the
    // root's (10, 0) gives (10, 20). The hand goes 5 further the same way.
    expectNear(pose.boneWorld[a].apply(Vec2(0, 0)), {10, 20}, "setup arm origin");
    expectNear(pose.boneWorld[hand].apply(Vec2(0, 0)), {10, 25}, "setup hand origin");
    EXPECT_FLOAT_EQ(pose.color[0].a, 0.5f);

    sampleArmature(arm, wave, 2.5f, pose);
    // Frame 2.5 is half of the 0..5 span, so the key adds 5 to the setup x of 10.
    expectNear(pose.boneWorld[root].apply(Vec2(0, 0)), {15, 0}, "root half way along");
    // arm turned 90 + 22.5 degrees: its x axis points at 112.5 degrees.
    const float r = 112.5f * 3.14159265f / 180;
    // applyVector leaves the translation out, so it gives the direction and length of the bone's x
    // axis without its origin.
    expectNear(pose.boneWorld[a].applyVector(Vec2(1, 0)), {std::cos(r), std::sin(r)}, "arm axis");
    // The colour key spans 4 frames, not 5 like the root's: 2.5 / 4 = 0.625.
    EXPECT_NEAR(pose.color[0].a, 0.625f * 1.0f, 1e-4) << "tweened 0 -> 1 over frames 0..4";

    sampleArmature(arm, wave, 5, pose);
    expectNear(pose.boneWorld[root].apply(Vec2(0, 0)), {20, 0}, "root at its second key");
    // Root doubled: the arm sits 40 away and is twice as long; the hand keeps its own size.
    expectNear(pose.boneWorld[a].apply(Vec2(0, 0)), {20, 40}, "arm origin under the scaled root");
    // The length of a transformed unit vector is the bone's world scale along x, whatever its
    // rotation.
    const float armLen = pose.boneWorld[a].applyVector(Vec2(1, 0)).length();
    const float handLen = pose.boneWorld[hand].applyVector(Vec2(1, 0)).length();
    EXPECT_NEAR(armLen, 2, 1e-4);
    EXPECT_NEAR(handLen, 1, 1e-4) << "inheritScale false";
    EXPECT_FLOAT_EQ(pose.color[0].a, 1) << "the last colour key holds";

    sampleArmature(arm, wave, 10, pose);
    // The root's 90 degrees plus the arm's full 90 make 180; with the root still doubled, the axis
    // is (-2, 0).
    const float end = 180.f * 3.14159265f / 180;
    expectNear(pose.boneWorld[a].applyVector(Vec2(1, 0)), {2 * std::cos(end), 2 * std::sin(end)},
               "arm at the end");
}

TEST(SkeletonPose, RealBulletTimelines) {
    auto ske = SkeletonReader::parseSkeleton(realFile("bullet_01/bullet_01_ske.json"), "bullet");
    ASSERT_TRUE(ske);
    const ArmatureData& arm = ske->armatures[0];
    const AnimationData* idle = arm.findAnimation("idle");
    ASSERT_NE(idle, nullptr);
    const auto bullet = static_cast<size_t>(arm.findBone("bullet"));
    ArmaturePose pose;
    struct Case {
        float frame, x, scX, scY, alpha;
    };
    // Translation runs 0 to 100 over 12 frames, while the scale grows over the first 4 only. At
    // frame 2 that gives x = 200 / 12 and scX = 0.1 + 1.7 * 2 / 4 = 0.95.
    const Case cases[] = {
        {0, 0, 0.1f, 0.3f, 0},
        {1, 100.f / 12, 0.1f + 1.7f / 4, 0.3f + 0.8f / 4, 0.25f},
        {2, 100.f / 6, 0.95f, 0.7f, 0.5f},
        {6, 50, 1.8f, 1.1f, 0.5f},  // the second scale key has no tween: it holds
        {12, 100, 1.8f, 1.1f, 0},
    };
    for (const Case& c : cases) {
        sampleArmature(arm, idle, c.frame, pose);
        EXPECT_NEAR(pose.boneLocal[bullet].x, c.x, 1e-3) << c.frame;
        EXPECT_NEAR(pose.boneLocal[bullet].scX, c.scX, 1e-4) << c.frame;
        EXPECT_NEAR(pose.boneLocal[bullet].scY, c.scY, 1e-4) << c.frame;
        EXPECT_NEAR(pose.color[0].a, c.alpha, 1e-4) << c.frame;
    }
}

TEST(SkeletonPose, RotationTakesTheShortWayAndCurvesEase) {
    const char* text = R"({"armature":[{"bone":[{"name":"b"}],"animation":[{"name":"t","duration":2,
      "bone":[{"name":"b","rotateFrame":[{"duration":1,"tweenEasing":0,"rotate":170},
        {"duration":1,"curve":[0.5,0,1,1],"rotate":-170},{"duration":0,"rotate":-150}]}]}]}]})";
    auto ske = SkeletonReader::parseSkeleton(text, "r.json");
    ASSERT_TRUE(ske);
    const ArmatureData& arm = ske->armatures[0];
    ArmaturePose pose;
    sampleArmature(arm, &arm.animations[0], 0.5f, pose);
    // The way through 0 would be 340 degrees, the short way is 20. The result stays at 180 and is
    // not wrapped to -180.
    EXPECT_NEAR(pose.boneLocal[0].skY, 180, 1e-3) << "170 -> -170 passes through 180";
    sampleArmature(arm, &arm.animations[0], 1.5f, pose);
    // Linear easing would give exactly -160 halfway from -170 to -150, so the eased value must lie
    // strictly between -170 and -160.
    EXPECT_LT(pose.boneLocal[0].skY, -170 + 10) << "a slow-start curve is behind linear";
    EXPECT_GT(pose.boneLocal[0].skY, -170);

    TweenCurve linear{TweenCurve::Kind::Linear, 0, {}};
    TweenCurve hold{TweenCurve::Kind::Hold, 0, {}};
    TweenCurve inOut{TweenCurve::Kind::Eased, 2, {}};
    EXPECT_FLOAT_EQ(linear.apply(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(hold.apply(0.7f), 0);
    // An easing of 2 follows 2 * t * t in the first half: 2 * 0.25 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(inOut.apply(0.25f), 0.125f);
}

TEST(SkeletonPose, LegacyTimelineOffsetShiftsThePhase) {
    const char* text = R"({"version":"4.5","armature":[{"bone":[{"name":"b"}],"animation":[
      {"name":"t","duration":2,"scale":10,"bone":[{"name":"b","offset":0.5,"frame":[
        {"tweenEasing":0,"transform":{"x":0}},{"tweenEasing":0,"transform":{"x":10}}]}]}]}]})";
    auto ske = SkeletonReader::parseSkeleton(text, "o.json");
    ASSERT_TRUE(ske);
    const ArmatureData& arm = ske->armatures[0];
    ArmaturePose pose;
    // Keys at 0 and 10 (scaled), the last tweening back to the first over 10..20; the offset
    // of half the 20-frame animation shows frame 10 at frame 0.
    sampleArmature(arm, &arm.animations[0], 0, pose);
    EXPECT_NEAR(pose.boneLocal[0].x, 10, 1e-4);
    // Frame 5 reads the keys at 5 + 10 = 15, halfway back from 10 to 0.
    sampleArmature(arm, &arm.animations[0], 5, pose);
    EXPECT_NEAR(pose.boneLocal[0].x, 5, 1e-4);
    // 15 + 10 = 25 runs past the 20 frames and wraps to 5, halfway up from 0 to 10.
    sampleArmature(arm, &arm.animations[0], 15, pose);
    EXPECT_NEAR(pose.boneLocal[0].x, 5, 1e-4);
}
