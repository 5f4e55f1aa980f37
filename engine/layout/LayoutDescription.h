#pragma once
// The validated content of a layout file (docs/layout-format.md): a tree of node
// descriptions and an optional timeline. Plain data; LayoutBuilder turns it into nodes.
//
// Units: positions and sizes in design units of the file (768 x 1024 or 680 x 1024 frame),
// origin bottom left, y up; rotation in degrees, clockwise positive; frames at 60 a second.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

enum class LayoutNodeType { Node, Sprite, Label, BMLabel, LoadingBar, Particle, Layout };

enum class LayoutAlign { Left, Center, Right };

// How a track moves from a key frame to the next one.
enum class LayoutEase { Linear, EaseIn, EaseOut, EaseInOut, Hold };

template <class V>
struct LayoutKeyFrame {
    int frame = 0;
    V value{};
    LayoutEase ease = LayoutEase::Linear;  // of the segment that starts here
};

struct LayoutTracks {
    std::vector<LayoutKeyFrame<Vec2>> position;
    std::vector<LayoutKeyFrame<Vec2>> scale;
    std::vector<LayoutKeyFrame<float>> rotation;
    std::vector<LayoutKeyFrame<float>> opacity;
    std::vector<LayoutKeyFrame<bool>> visible;
    std::vector<LayoutKeyFrame<std::string>> file;

    [[nodiscard]] bool empty() const {
        return position.empty() && scale.empty() && rotation.empty() && opacity.empty() &&
               visible.empty() && file.empty();
    }
};

struct LayoutDescription;

// Which optional keys the file gave for a node; an embedding `layout` node applies only
// these to the root of the file it embeds.
enum LayoutKeyBit : uint32_t {
    kKeyName = 1u << 0,
    kKeyTag = 1u << 1,
    kKeyPosition = 1u << 2,
    kKeyAnchor = 1u << 3,
    kKeySize = 1u << 4,
    kKeyScale = 1u << 5,
    kKeyRotation = 1u << 6,
    kKeyOpacity = 1u << 7,
    kKeyVisible = 1u << 8,
    kKeyColor = 1u << 9,
    kKeyZ = 1u << 10,
    kKeyCascadeOpacity = 1u << 11,
};

struct LayoutNodeDesc {
    LayoutNodeType type = LayoutNodeType::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor;           // already resolved to the type's default when absent
    bool hasSize = false;  // false: the picture's or text's own size
    Size size;
    Vec2 scale{1, 1};
    float rotation = 0;
    uint8_t opacity = 255;
    bool visible = true;
    Color3B color = Color3B::white();
    int z = 0;
    bool cascadeOpacity = false;
    std::string file;
    std::string text;
    float fontSize = 24;
    LayoutAlign align = LayoutAlign::Center;
    float percent = 100;  // clamped to 0..100
    LayoutTracks frames;
    std::vector<LayoutNodeDesc> children;  // in file order

    uint32_t givenKeys = 0;  // LayoutKeyBit of the keys present in the file
    std::string pointer;     // JSON pointer of this node in its file, for messages
    // For `layout` nodes: the file embedded here, already read and validated.
    std::shared_ptr<const LayoutDescription> embedded;
};

struct LayoutDescription {
    std::string fileName;
    Size design{768, 1024};
    LayoutNodeDesc root;
    bool hasTimeline = false;
    int duration = 0;  // frames at 60 a second

    [[nodiscard]] float durationSeconds() const { return static_cast<float>(duration) / 60.f; }
};

[[nodiscard]] const char* layoutNodeTypeName(LayoutNodeType type);

// A child of a built node as the file describes it: `embedded` children come from the file
// a `layout` node embeds (their key frames belong to that file and are not played).
struct LayoutChildRef {
    const LayoutNodeDesc* desc;
    bool embedded;
};

// The children that LayoutBuilder gives the node built from `desc`, in the order in which
// the node draws them: local z-order, then file order (the embedded file's children first,
// then the embedding node's own).
[[nodiscard]] std::vector<LayoutChildRef> layoutChildrenInDrawOrder(const LayoutNodeDesc& desc);

}  // namespace engine
