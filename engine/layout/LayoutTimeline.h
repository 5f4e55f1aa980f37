#pragma once
// Layout timelines: sampling of key-frame tracks and the action that plays a file's
// timeline on the node tree built from that file.
//
// Frames are at 60 a second. Sampling takes a fractional frame number.

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutDescription.h"

namespace engine {

class Node;

// Quadratic easing of a progress t in [0, 1].
[[nodiscard]] float applyLayoutEase(LayoutEase ease, float t);

// Track values at `frame`: the first value before the first key frame, the last after the
// last; interpolated (with the ease of the segment's first key frame) between them.
// Callers pass non-empty tracks.
[[nodiscard]] Vec2 sampleTrack(const std::vector<LayoutKeyFrame<Vec2>>& track, float frame);
[[nodiscard]] float sampleTrack(const std::vector<LayoutKeyFrame<float>>& track, float frame);
// Steps: the value of the last key frame at or before `frame`.
[[nodiscard]] bool sampleTrack(const std::vector<LayoutKeyFrame<bool>>& track, float frame);
[[nodiscard]] const std::string& sampleTrack(const std::vector<LayoutKeyFrame<std::string>>& track,
                                             float frame);

// Plays a layout file's timeline on the tree that LayoutBuilder built from the same file
// (the target). Nodes are found by their place in the tree; a tree that no longer matches
// the file (nodes removed or renamed since) leaves the unmatched tracks unplayed, with one
// log line.
//
// Played once it lasts (duration - startFrame) / 60 s and ends with every track at its
// value for the last frame; looping it never ends and wraps to frame 0 after the last.
class LayoutTimelineAction : public Action {
public:
    static LayoutTimelineAction* create(std::shared_ptr<const LayoutDescription> layout,
                                        int startFrame = 0, bool loop = false);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;

    [[nodiscard]] bool isLooping() const { return loop_; }
    [[nodiscard]] int getDurationInFrames() const { return layout_->duration; }
    // The frame shown now (fractional).
    [[nodiscard]] float getCurrentFrame() const { return currentFrame_; }
    // Shows `frame` at once on the bound nodes.
    void gotoFrame(float frame);

protected:
    LayoutTimelineAction(std::shared_ptr<const LayoutDescription> layout, int startFrame,
                         bool loop);

private:
    struct Binding {
        const LayoutNodeDesc* desc;  // owned by layout_
        RefPtr<Node> node;
        std::string shownFile;  // last picture set by the file track
    };
    void bind(const LayoutNodeDesc& desc, Node* node, bool ownFile);
    void apply(float frame);

    std::shared_ptr<const LayoutDescription> layout_;
    int startFrame_;
    bool loop_;
    double elapsed_ = 0;  // seconds since start
    float currentFrame_ = 0;
    bool done_ = false;
    std::vector<Binding> bindings_;
};

}  // namespace engine
