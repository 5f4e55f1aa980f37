#pragma once
// Skeleton and texture-atlas data in the DragonBones JSON format (docs/skeleton-format.md),
// and the sampling of animations into bone and slot poses.
//
// Spaces: everything here is in the armature's own space as the files give it: y DOWN,
// angles in degrees with positive values turning clockwise on screen. ArmatureDisplay flips
// y when it draws. Times are in frames of the animation's frame rate unless named seconds.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Geometry.h"

namespace engine {

// A local transform: translation, skew angles (rotation when skX == skY) and scale.
struct BoneTransform {
    float x = 0, y = 0;
    float skX = 0, skY = 0;  // degrees
    float scX = 1, scY = 1;

    // The matrix in the y-down space: a = scX cos skY, b = scX sin skY, c = -scY sin skX,
    // d = scY cos skX.
    [[nodiscard]] AffineTransform toMatrix() const;
};

// Colour multipliers 0..1 (the files' percentages / 100); offsets are not used.
struct SlotColor {
    float a = 1, r = 1, g = 1, b = 1;
    bool operator==(const SlotColor&) const = default;
};

// How a key frame's value runs towards the next key frame.
struct TweenCurve {
    enum class Kind { Hold, Linear, Eased, Bezier };
    Kind kind = Kind::Hold;
    float easing = 0;           // Eased: -1..0 ease in, 0..1 ease out, 1..2 ease in and out
    std::vector<float> points;  // Bezier: x1, y1, x2, y2 control points in 0..1

    // Maps progress t in [0, 1] to the eased progress.
    [[nodiscard]] float apply(float t) const;
};

struct BoneKeyFrame {
    float start = 0;     // frames from the timeline's start
    float duration = 0;  // frames; 0 on the last key of 5.5 files
    TweenCurve tween;
    float v0 = 0, v1 = 0;  // translate: x, y; rotate: skX, skY offsets; scale: x, y factors
    float extraTurns = 0;  // rotate: whole turns added to the shortest way (clockwise > 0)
};

struct BoneTimeline {
    int bone = -1;
    std::vector<BoneKeyFrame> translate, rotate, scale;
    float offset = 0;     // legacy 4.5 files: phase of the timeline, a fraction of the animation
    float timeScale = 1;  // legacy 4.5 files: speed of the timeline
};

struct SlotKeyFrame {
    float start = 0;
    float duration = 0;
    TweenCurve tween;
    int displayIndex = 0;
    SlotColor color;
};

struct SlotTimeline {
    int slot = -1;
    std::vector<SlotKeyFrame> display;  // display index steps
    std::vector<SlotKeyFrame> color;    // colour, tweened
};

struct AnimationData {
    std::string name;
    float duration = 0;  // frames, already multiplied by a legacy time scale
    int playTimes = 1;   // 0: for ever
    float frameRate = 24;
    float timeScale = 1;  // legacy 4.5 "scale": key frame durations are multiplied by it
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    [[nodiscard]] float durationSeconds() const { return frameRate > 0 ? duration / frameRate : 0; }
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of a bone before this one, or -1 for a root
    BoneTransform transform;
    bool inheritTranslation = true, inheritRotation = true, inheritScale = true;
};

struct DisplayData {
    enum class Type { Image, Armature, Unsupported };
    Type type = Type::Image;
    std::string name;         // sub-texture name (Image) or armature name (Armature)
    BoneTransform transform;  // relative to the slot's bone
    Vec2 pivot{0.5f, 0.5f};   // in the picture, 0..1 from its top left
};

struct SlotData {
    std::string name;
    int bone = -1;
    int displayIndex = 0;  // -1: shows nothing
    float z = 0;           // draw order: lower first; file order among equals
    SlotColor color;
    std::vector<DisplayData> displays;  // from the default skin
};

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in draw order
    std::vector<AnimationData> animations;
    std::string defaultAnimation;  // from defaultActions, else the first animation
    bool hasBounds = false;
    Rect bounds;  // the file's "aabb": the setup pose's box (y down; origin its top left)

    [[nodiscard]] int findBone(std::string_view name) const;
    [[nodiscard]] int findSlot(std::string_view name) const;
    [[nodiscard]] const AnimationData* findAnimation(std::string_view name) const;
};

struct SkeletonData {
    std::string name;
    std::string version;
    float frameRate = 24;
    std::vector<ArmatureData> armatures;
    std::vector<std::string> ignoredFeatures;  // what the file uses that we do not play

    [[nodiscard]] const ArmatureData* findArmature(std::string_view name) const;
};

struct SubTextureData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas picture, pixels from its top left
    bool trimmed = false;
    float frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;  // trimmed pictures
};

struct TextureAtlasData {
    std::string name;
    std::string imagePath;      // relative to the atlas file's folder
    int width = 0, height = 0;  // 0 when the file does not say
    std::vector<SubTextureData> subTextures;

    [[nodiscard]] const SubTextureData* find(std::string_view name) const;
};

class SkeletonReader {
public:
    // Parse skeleton / atlas JSON; nullopt (and "<file>: <where>: <what>" in `error` and the
    // log) when malformed. Unsupported features are skipped with one log line per file.
    [[nodiscard]] static std::optional<SkeletonData> parseSkeleton(std::string_view text,
                                                                   const std::string& fileName,
                                                                   std::string* error = nullptr);
    [[nodiscard]] static std::optional<TextureAtlasData> parseAtlas(std::string_view text,
                                                                    const std::string& fileName,
                                                                    std::string* error = nullptr);
    static constexpr size_t kMaxBones = 1024;
    static constexpr size_t kMaxFrames = 100000;
};

// A pose of an armature: bone world matrices (armature space, y down) and slot states.
struct ArmaturePose {
    std::vector<AffineTransform> boneWorld;
    std::vector<BoneTransform> boneLocal;
    std::vector<int> displayIndex;
    std::vector<SlotColor> color;
};

// Samples `anim` (null: the setup pose) at `frame` frames into its timeline into `pose`.
// `frame` beyond the duration is the caller's to wrap; it is clamped here.
void sampleArmature(const ArmatureData& armature, const AnimationData* anim, float frame,
                    ArmaturePose& pose);

}  // namespace engine
