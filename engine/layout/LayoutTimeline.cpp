/*
 * Plays key-frame tracks on a node tree. Starting the action walks the layout description and the
 * target's tree side by side and stores a binding for each matched node that has tracks; each step
 * then turns elapsed time into a frame number, and apply() samples the tracks at that frame and
 * sets the node properties. The samplers expect non-empty tracks with strictly rising frames,
 * which the layout reader's checks provide for. Bindings point into the description, which the
 * action shares ownership of.
 */
#include "engine/layout/LayoutTimeline.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// At t = 0.5, EaseIn gives 0.25 and EaseOut 0.75. EaseInOut joins two parabolas that meet at 0.5:
// t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Hold stays at 0 even for t = 1; the jump to the
// next value happens when the sampler moves on to the next segment.
float applyLayoutEase(LayoutEase ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case LayoutEase::Linear:
            return t;
        case LayoutEase::EaseIn:
            return t * t;
        case LayoutEase::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case LayoutEase::EaseInOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case LayoutEase::Hold:
            return 0;
    }
    return t;
}

namespace {

// Index of the segment holding `frame` and the eased progress in it; progress 0 of the
// last key when past the end.
template <class V>
std::pair<size_t, float> locate(const std::vector<LayoutKeyFrame<V>>& track, float frame) {
    if (frame <= static_cast<float>(track.front().frame))
        return {0, 0.f};
    // Since frames rise, the first key frame beyond `frame` closes the right segment. With linear
    // keys at 0, 10 and 30, frame 15 gives index 1 and progress 0.25. A frame exactly on key 10
    // belongs to the segment starting there, with progress 0.
    for (size_t i = 0; i + 1 < track.size(); ++i) {
        const float f0 = static_cast<float>(track[i].frame);
        const float f1 = static_cast<float>(track[i + 1].frame);
        if (frame < f1)
            return {i, applyLayoutEase(track[i].ease, (frame - f0) / (f1 - f0))};
    }
    return {track.size() - 1, 0.f};
}

// Index of the last key frame at or before `frame`, or 0 when `frame` lies before them all. Keys
// at 0, 10 and 30 give index 1 for frame 29.9.
template <class V>
size_t holdIndex(const std::vector<LayoutKeyFrame<V>>& track, float frame) {
    size_t idx = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        if (static_cast<float>(track[i].frame) <= frame)
            idx = i;
    }
    return idx;
}

}  // namespace

Vec2 sampleTrack(const std::vector<LayoutKeyFrame<Vec2>>& track, float frame) {
    auto [i, t] = locate(track, frame);
    // Zero progress returns the stored value without arithmetic. It covers held segments and both
    // ends of the track, where there may be no following key frame to read.
    if (t == 0.f || i + 1 >= track.size())
        return track[i].value;
    const Vec2 a = track[i].value, b = track[i + 1].value;
    return a + (b - a) * t;
}

float sampleTrack(const std::vector<LayoutKeyFrame<float>>& track, float frame) {
    auto [i, t] = locate(track, frame);
    if (t == 0.f || i + 1 >= track.size())
        return track[i].value;
    // Values 0 at frame 0 and 100 at frame 10 with EaseIn give 25 at frame 5, as the progress 0.5
    // is eased to 0.25.
    return track[i].value + (track[i + 1].value - track[i].value) * t;
}

bool sampleTrack(const std::vector<LayoutKeyFrame<bool>>& track, float frame) {
    return track[holdIndex(track, frame)].value;
}

// Returns a reference into the track, valid while the description lives.
const std::string& sampleTrack(const std::vector<LayoutKeyFrame<std::string>>& track, float frame) {
    return track[holdIndex(track, frame)].value;
}

LayoutTimelineAction::LayoutTimelineAction(std::shared_ptr<const LayoutDescription> layout,
                                           int startFrame, bool loop)
    : layout_(std::move(layout)),
      startFrame_(std::clamp(startFrame, 0, layout_ ? layout_->duration : 0)),
      loop_(loop) {}

LayoutTimelineAction* LayoutTimelineAction::create(std::shared_ptr<const LayoutDescription> layout,
                                                   int startFrame, bool loop) {
    if (!layout)
        return nullptr;
    return finishCreate(new (std::nothrow)
                            LayoutTimelineAction(std::move(layout), startFrame, loop));
}

// Pairs the description's children, in draw order, with the node's children by index, and recurses
// into the matches. A child without a match is skipped along with everything below it.
void LayoutTimelineAction::bind(const LayoutNodeDesc& desc, Node* node, bool ownFile) {
    if (ownFile && !desc.frames.empty())
        bindings_.push_back({&desc, RefPtr<Node>(node), {}});
    const auto kids = layoutChildrenInDrawOrder(desc);
    const auto& nodes = node->getChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        // Embedded children are skipped inside the loop rather than filtered out beforehand,
        // because they occupy places in the node's child list and the index must count them.
        if (kids[i].embedded)
            continue;  // that file's key frames are not ours to play
        const LayoutNodeDesc& k = *kids[i].desc;
        Node* n = i < nodes.size() ? nodes[i] : nullptr;
        if ((!n || n->getName() != k.name) && !k.name.empty()) {
            // Children added since the tree was built may have moved it: the one child of
            // that name, if there is exactly one.
            n = nullptr;
            int found = 0;
            for (Node* c : nodes) {
                if (c->getName() == k.name) {
                    n = c;
                    ++found;
                }
            }
            if (found != 1)
                n = nullptr;
        }
        // A nameless entry gets no search by name: it matches by position alone, and the node
        // there must be nameless too.
        if (!n || n->getName() != k.name) {
            logWarn("layout", layout_->fileName + ": " + k.pointer +
                                  ": the node tree no longer matches the file; its timeline "
                                  "tracks are not played");
            continue;
        }
        bind(k, n, true);
    }
}

void LayoutTimelineAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clearing the bindings and the clock lets the same action be started again, even on another
    // target. The start frame is shown at once, before the first step.
    bindings_.clear();
    elapsed_ = 0;
    done_ = false;
    if (target)
        bind(layout_->root, target, true);
    gotoFrame(static_cast<float>(startFrame_));
}

void LayoutTimelineAction::stop() {
    bindings_.clear();
    Action::stop();
}

// Leaves elapsed_ alone, so the next step continues from the running clock and not from the frame
// given here.
void LayoutTimelineAction::gotoFrame(float frame) {
    currentFrame_ = frame;
    apply(frame);
}

void LayoutTimelineAction::step(float dt) {
    if (done_)
        return;
    elapsed_ += dt;
    const double duration = layout_->duration;
    // Computed from the total elapsed time rather than added up frame by frame. Starting at frame
    // 30 of 120, 1.5 seconds give 30 + 90 = 120: played once this is the end, while a loop wraps
    // to frame 0, not to the start frame.
    double frame = startFrame_ + elapsed_ * 60.0;
    if (loop_) {
        if (duration > 0)
            frame = std::fmod(frame, duration);
        else
            frame = 0;
    } else if (frame >= duration - 1e-6 * 60) {
        frame = duration;
        done_ = true;
    }
    gotoFrame(static_cast<float>(frame));
}

bool LayoutTimelineAction::isDone() const {
    return !loop_ && done_;
}

// Sets just the properties that have a track; the others keep whatever the node has now.
void LayoutTimelineAction::apply(float frame) {
    for (auto& b : bindings_) {
        const LayoutTracks& tr = b.desc->frames;
        Node* n = b.node.get();
        if (!tr.position.empty())
            n->setPosition(sampleTrack(tr.position, frame));
        if (!tr.scale.empty()) {
            Vec2 s = sampleTrack(tr.scale, frame);
            n->setScaleX(s.x);
            n->setScaleY(s.y);
        }
        if (!tr.rotation.empty())
            n->setRotation(sampleTrack(tr.rotation, frame));
        if (!tr.opacity.empty()) {
            // Rounded before the cast, which would otherwise cut 127.6 down to 127.
            float o = std::round(sampleTrack(tr.opacity, frame));
            n->setOpacity(static_cast<uint8_t>(std::clamp(o, 0.f, 255.f)));
        }
        if (!tr.visible.empty())
            n->setVisible(sampleTrack(tr.visible, frame));
        if (!tr.file.empty()) {
            const std::string& f = sampleTrack(tr.file, frame);
            // The texture is set when the name differs from the last one set through this binding,
            // not on every step.
            if (f != b.shownFile) {
                if (auto* sprite = dynamic_cast<Sprite*>(n))
                    sprite->setTexture(f);
                b.shownFile = f;
            }
        }
    }
}

}  // namespace engine
