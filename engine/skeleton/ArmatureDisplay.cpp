/*
 * Shows one armature of a parsed skeleton as a scene node. The create functions share parsed files
 * between displays and end in initWith, which picks the armature that the other methods
 * dereference, so nothing else may run before it succeeds. From then on update advances time_,
 * refreshPose turns that time into a frame and samples it into pose_, and draw walks the slots of
 * pose_ without changing it. Nested armatures are sampled while drawing, from the same time_.
 */
#include "engine/skeleton/ArmatureDisplay.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/core/FailedAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RequiredAsset.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredAsset.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// The files' y-down armature space -> the node's y-up space.
const AffineTransform kFlipY = AffineTransform::scaling(1, -1);
// The outer armature is drawn at depth 0 and nested ones at depths 1 to 4. The limit ends cycles
// such as A showing B showing A, which the self-check in drawArmature does not catch.
constexpr int kMaxNesting = 4;

// Parsed skeletons and atlases by resolved path, shared by every display of them (the data
// is read-only once parsed); the director's purge lets go of them. Files that could not be
// read are remembered through purges.
struct SkeletonFiles {
    // Displays hold their own shared_ptr, so a purge during play frees nothing they still use; the
    // next createFromFiles just parses the file again.
    std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> skeletons;
    std::unordered_map<std::string, std::shared_ptr<const TextureAtlasData>> atlases;
    FailedAssets failed;
    SkeletonFiles() {
        // Capturing this is sound only because skeletonFiles() never deletes the object.
        Director::getInstance()->addPurgeHook([this] {
            skeletons.clear();
            atlases.clear();
        });
    }
};

SkeletonFiles& skeletonFiles() {
    static SkeletonFiles* files = new SkeletonFiles();  // never destroyed, as the texture cache
    return *files;
}

// Keeps the trailing slash so that a file name can be appended directly: "a/b/c.json" gives
// "a/b/", and "c.json" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// Returns null when either file cannot be read or parsed. A skeleton that parsed stays in the
// table even if its atlas then fails.
ArmatureDisplay* ArmatureDisplay::createFromFiles(const std::string& skeletonFile,
                                                  const std::string& atlasFile,
                                                  const std::string& armatureName) {
    FileUtils& fu = FileUtils::getInstance();
    SkeletonFiles& files = skeletonFiles();
    const std::string skePath = fu.fullPath(skeletonFile);
    const std::string atlasPath = fu.fullPath(atlasFile);
    std::shared_ptr<const SkeletonData> ske;
    std::shared_ptr<const TextureAtlasData> atlas;
    // An empty resolved path is never used as a key, or different unresolved names would share one
    // entry.
    if (auto it = files.skeletons.find(skePath); !skePath.empty() && it != files.skeletons.end()) {
        ske = it->second;
    } else {
        if (files.failed.recall(skePath, skeletonFile))
            return nullptr;
        auto text = fu.readAll(skeletonFile);
        // This reason stands when there is no text at all; otherwise the parser is handed the
        // string for its own.
        std::string why = "cannot read the file";
        std::optional<SkeletonData> parsed;
        if (text)
            parsed = SkeletonReader::parseSkeleton(*text, skeletonFile, &why);
        if (!parsed) {
            files.failed.remember(skePath, why);
            reportMissingAsset(skeletonFile, {}, why);
            return nullptr;
        }
        ske = std::make_shared<const SkeletonData>(std::move(*parsed));
        if (!skePath.empty())
            files.skeletons[skePath] = ske;
    }
    if (auto it = files.atlases.find(atlasPath); !atlasPath.empty() && it != files.atlases.end()) {
        atlas = it->second;
    } else {
        if (files.failed.recall(atlasPath, atlasFile))
            return nullptr;
        auto text = fu.readAll(atlasFile);
        std::string why = "cannot read the file";
        std::optional<TextureAtlasData> parsed;
        if (text)
            parsed = SkeletonReader::parseAtlas(*text, atlasFile, &why);
        if (!parsed) {
            files.failed.remember(atlasPath, why);
            reportMissingAsset(atlasFile, {}, why);
            return nullptr;
        }
        atlas = std::make_shared<const TextureAtlasData>(std::move(*parsed));
        if (!atlasPath.empty())
            files.atlases[atlasPath] = atlas;
    }
    Texture* tex = nullptr;
    // The image is looked up beside the atlas: "a/b/c.json" naming "c.png" asks for "a/b/c.png".
    // Without an image path the texture stays null, and the display is still created but draws
    // nothing.
    if (!atlas->imagePath.empty())
        tex = TextureCache::getInstance().addImage(folderOf(atlasPath) + atlas->imagePath);
    return create(std::move(ske), std::move(atlas), tex, armatureName);
}

ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> skeleton,
                                         std::shared_ptr<const TextureAtlasData> atlas,
                                         Texture* atlasTexture, const std::string& armatureName) {
    auto* d = new (std::nothrow) ArmatureDisplay();
    if (!d)
        return nullptr;
    // The node is not autoreleased until initWith succeeds, so the failure path has to release it
    // itself.
    if (!d->initWith(std::move(skeleton), std::move(atlas), atlasTexture, armatureName)) {
        d->release();
        return nullptr;
    }
    d->autorelease();
    return d;
}

ArmatureDisplay::~ArmatureDisplay() = default;

bool ArmatureDisplay::initWith(std::shared_ptr<const SkeletonData> skeleton,
                               std::shared_ptr<const TextureAtlasData> atlas, Texture* atlasTexture,
                               const std::string& armatureName) {
    if (!Node::init() || !skeleton || skeleton->armatures.empty())
        return false;
    // Stored before the armature is looked up, because armature_ and anim_ are plain pointers into
    // this data and live only as long as skeleton_ holds it.
    skeleton_ = std::move(skeleton);
    atlas_ = std::move(atlas);
    texture_ = atlasTexture;
    armature_ = armatureName.empty() ? &skeleton_->armatures.front()
                                     : skeleton_->findArmature(armatureName);
    if (!armature_) {
        logError("skeleton", "no armature \"" + armatureName + "\" in " + skeleton_->name);
        return false;
    }
    // Fills pose_ before the first draw, which indexes it by slot.
    refreshPose();
    scheduleUpdate();
    return true;
}

// An unknown name leaves the current animation running untouched. Playing the current one again
// restarts it from time zero.
bool ArmatureDisplay::play(const std::string& animation, int playTimes) {
    const AnimationData* a = armature_->findAnimation(animation);
    if (!a) {
        logWarn("skeleton", armature_->name + ": no animation \"" + animation + "\"");
        return false;
    }
    anim_ = a;
    // A negative count takes the animation's own; a resulting 0 loops until stop() or another
    // play().
    playTimes_ = playTimes < 0 ? a->playTimes : playTimes;
    time_ = 0;
    complete_ = false;
    refreshPose();
    return true;
}

bool ArmatureDisplay::playFirst() {
    if (armature_->animations.empty())
        return false;
    return play(armature_->animations.front().name, -1);
}

void ArmatureDisplay::stop() {
    anim_ = nullptr;
    complete_ = false;
    time_ = 0;
    refreshPose();
}

std::vector<std::string> ArmatureDisplay::getAnimationNames() const {
    std::vector<std::string> out;
    for (const auto& a : armature_->animations)
        out.push_back(a.name);
    return out;
}

// Time stands still once the animation is complete or stopped, which also freezes nested
// armatures, since they read time_.
void ArmatureDisplay::update(float dt) {
    if (!anim_ || complete_)
        return;
    time_ += dt * timeScale_;
    refreshPose();
}

// Durations are in frames. With 24 frames per second, a duration of 12 and 2 plays, 0.75 s is
// frame 18 and wraps to 6, while 1 s reaches 24 and completes.
void ArmatureDisplay::refreshPose() {
    float frame = 0;
    if (anim_) {
        const float d = anim_->duration;
        const double f = time_ * anim_->frameRate;
        // Handled apart because fmod by zero gives NaN. A finite play count completes at once.
        if (d <= 0) {
            frame = 0;
            if (playTimes_ > 0)
                complete_ = true;
        } else if (playTimes_ > 0 && f >= static_cast<double>(d) * playTimes_ - 1e-6) {
            // Holds the last frame; wrapping would jump back to frame 0. The small tolerance above
            // absorbs rounding in the accumulated time.
            frame = d;
            complete_ = true;
        } else {
            frame = static_cast<float>(std::fmod(f, static_cast<double>(d)));
        }
    }
    sampleArmature(*armature_, anim_, frame, pose_);
}

AffineTransform ArmatureDisplay::getBoneTransform(const std::string& bone) const {
    const int i = armature_->findBone(bone);
    if (i < 0)
        return AffineTransform::identity();
    // Flipping on both sides converts input and output alike: a bone at (10, 20) in the y-down
    // space is reported at (10, -20), and its rotation changes sense.
    return kFlipY * pose_.boneWorld[static_cast<size_t>(i)] * kFlipY;
}

void ArmatureDisplay::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || !atlas_)
        return;
    // The flip is applied once here, so drawArmature works in y-down space throughout. Opacity
    // becomes a fraction so that nested products are rounded only at the final draw call.
    drawArmature(renderer, *armature_, pose_, state.world * kFlipY, state.opacity / 255.f,
                 state.color, 0);
}

// The pose must have been sampled from arm, as both are indexed by the same slot and bone numbers.
// Later slots paint over earlier ones.
void ArmatureDisplay::drawArmature(Renderer& renderer, const ArmatureData& arm,
                                   const ArmaturePose& pose, const AffineTransform& toWindow,
                                   float opacity, Color3B tint, int depth) {
    for (size_t s = 0; s < arm.slots.size(); ++s) {
        const SlotData& slot = arm.slots[s];
        // A negative index means the slot shows nothing in this pose.
        const int di = pose.displayIndex[s];
        if (di < 0 || static_cast<size_t>(di) >= slot.displays.size())
            continue;
        const DisplayData& disp = slot.displays[static_cast<size_t>(di)];
        const SlotColor& c = pose.color[s];
        if (c.a <= 0)
            continue;
        // Read right to left: display to bone, bone to armature, armature to window.
        const AffineTransform slotToWindow =
            toWindow * pose.boneWorld[static_cast<size_t>(slot.bone)] * disp.transform.toMatrix();
        const float alpha = opacity * c.a;
        // Tints multiply down the nesting: 200 with a slot factor of 0.5 passes on 100.
        const Color3B slotTint{static_cast<uint8_t>(std::lround(tint.r * c.r)),
                               static_cast<uint8_t>(std::lround(tint.g * c.g)),
                               static_cast<uint8_t>(std::lround(tint.b * c.b))};
        if (disp.type == DisplayData::Type::Armature) {
            const ArmatureData* child = skeleton_->findArmature(disp.name);
            if (!child || child == &arm || depth >= kMaxNesting)
                continue;
            ArmaturePose childPose;
            const AnimationData* a = child->findAnimation(child->defaultAnimation);
            // The nested default animation loops by the outer clock, whatever the play counts say:
            // 1.5 s at 24 frames per second is 36, which a duration of 30 wraps to 6.
            float frame = 0;
            if (a && a->duration > 0)
                frame = std::fmod(time_ * a->frameRate, a->duration);
            sampleArmature(*child, a, frame, childPose);
            drawArmature(renderer, *child, childPose, slotToWindow, alpha, slotTint, depth + 1);
            continue;
        }
        if (disp.type != DisplayData::Type::Image)
            continue;
        const SubTextureData* sub = atlas_->find(disp.name);
        if (!sub || sub->width <= 0 || sub->height <= 0)
            continue;
        const float w = static_cast<float>(sub->width), h = static_cast<float>(sub->height);
        // A trimmed picture is placed by its untrimmed frame. With frame width 50, frameX -5 and
        // pivot 0.5, left is 5 - 25 = -20.
        const float fw = sub->trimmed ? sub->frameWidth : w;
        const float fh = sub->trimmed ? sub->frameHeight : h;
        const float fx = sub->trimmed ? sub->frameX : 0;
        const float fy = sub->trimmed ? sub->frameY : 0;
        // The picture's top-left corner in the display's (y-down) space: the pivot of the
        // untrimmed frame sits at the display origin.
        const float left = -fx - disp.pivot.x * fw;
        // With top -16 and height 30, the transform below sends local y 0 to 14, the lower edge in
        // y-down space, and local y 30 to -16.
        const float top = -fy - disp.pivot.y * fh;
        // The renderer's local space is y up from the picture's bottom-left corner.
        const AffineTransform place =
            AffineTransform::translation(left, top + h) * AffineTransform::scaling(1, -1);
        // Cached: a slot that stands still is copied from the compositor's cache, and a tinted
        // one is tinted there (the direct path does not cover the background in the tint).
        renderer.drawTexture(texture_.get(),
                             Rect(static_cast<float>(sub->x), static_cast<float>(sub->y), w, h),
                             slotToWindow * place,
                             static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)),
                             slotTint, BlendMode::Normal, DrawHint::Cached);
    }
}

}  // namespace engine
