#pragma once
// A node that shows one armature of a DragonBones skeleton and plays its animations.
//
// Spaces: the armature's origin is the node's origin; the files' y-down space is flipped so
// that the armature stands upright in the engine's y-up space. Nested armature displays
// play their own default animation, looping, on the same clock.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Texture;

class ArmatureDisplay : public Node {
public:
    // Reads both files through the search paths, once: displays of the same files share
    // the parsed (read-only) data until the director's purge. The atlas picture is the
    // atlas's imagePath beside the atlas file. Null, with a log line, when either file
    // cannot be read (a file that failed is not read again; the miss is reported again at
    // once); armatureName empty: the first armature.
    static ArmatureDisplay* createFromFiles(const std::string& skeletonFile,
                                            const std::string& atlasFile,
                                            const std::string& armatureName = "");
    // atlasTexture may be null (nothing is drawn).
    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> skeleton,
                                   std::shared_ptr<const TextureAtlasData> atlas,
                                   Texture* atlasTexture, const std::string& armatureName = "");

    // Plays the named animation from its start; playTimes 0 loops for ever, -1 takes the
    // count the data defines. False (and nothing changes) for an unknown name.
    bool play(const std::string& animation, int playTimes = -1);
    // The armature's first animation with the data's play count; false when it has none.
    bool playFirst();
    void stop();
    [[nodiscard]] bool isPlaying() const { return anim_ != nullptr && !complete_; }
    // True once a finite play count has run out (the last frame stays shown).
    [[nodiscard]] bool isComplete() const { return complete_; }
    [[nodiscard]] std::string getAnimationName() const { return anim_ ? anim_->name : ""; }
    [[nodiscard]] std::vector<std::string> getAnimationNames() const;
    // Seconds since play() (scaled by the time scale).
    [[nodiscard]] float getPlayTime() const { return static_cast<float>(time_); }
    void setTimeScale(float s) { timeScale_ = s; }

    [[nodiscard]] const ArmatureData& getArmature() const { return *armature_; }
    [[nodiscard]] const SkeletonData& getSkeleton() const { return *skeleton_; }
    [[nodiscard]] const ArmaturePose& getPose() const { return pose_; }
    // A bone's transform in this node's space (y up); identity for an unknown name.
    [[nodiscard]] AffineTransform getBoneTransform(const std::string& bone) const;

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;
    [[nodiscard]] const char* typeName() const override { return "ArmatureDisplay"; }

protected:
    ArmatureDisplay() = default;
    ~ArmatureDisplay() override;
    bool initWith(std::shared_ptr<const SkeletonData> skeleton,
                  std::shared_ptr<const TextureAtlasData> atlas, Texture* atlasTexture,
                  const std::string& armatureName);

private:
    void refreshPose();
    void drawArmature(Renderer& renderer, const ArmatureData& arm, const ArmaturePose& pose,
                      const AffineTransform& toWindow, float opacity, Color3B tint, int depth);

    std::shared_ptr<const SkeletonData> skeleton_;
    std::shared_ptr<const TextureAtlasData> atlas_;
    RefPtr<Texture> texture_;
    const ArmatureData* armature_ = nullptr;  // inside skeleton_
    const AnimationData* anim_ = nullptr;     // inside skeleton_
    int playTimes_ = 0;
    double time_ = 0;  // seconds; double so that long runs of small steps do not drift
    float timeScale_ = 1;
    bool complete_ = false;
    ArmaturePose pose_;
};

}  // namespace engine
