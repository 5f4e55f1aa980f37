#pragma once
// Finding nodes of the running scene for play scripts, and where they are on screen.
//
// Spaces: "window" is the engine's window space (pixels, origin bottom left, y up);
// "script" is what play scripts and screenshots use (pixels, origin top left, y down).

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Geometry.h"
#include "host/common/PlayScript.h"

namespace engine {
class Node;
}

namespace lumo::host {

[[nodiscard]] inline engine::Vec2 scriptToWindow(engine::Vec2 p, engine::Size frame) {
    return {p.x, frame.height - p.y};
}
[[nodiscard]] inline engine::Vec2 windowToScript(engine::Vec2 p, engine::Size frame) {
    return {p.x, frame.height - p.y};
}

// Every node below root (root itself excluded) that matches the path, in draw order. The
// first step matches at any depth, each later step a direct child of the previous match.
// A step named "*" matches any name ("ui/box/*" is every child of ui/box).
// Invisible nodes are included.
std::vector<engine::Node*> findNodes(engine::Node* root, const std::vector<PathStep>& path);

// The node and every ancestor are visible.
[[nodiscard]] bool isShown(const engine::Node* node);

// The node's content box in window pixels (the bounding box of its transformed corners).
[[nodiscard]] engine::Rect windowBounds(const engine::Node* node);

struct Resolved {
    bool ok = false;
    engine::Vec2 window;           // the point in window space
    engine::Node* node = nullptr;  // the node a path target named
    std::string error;             // why it failed
};

// The window point a target names in the tree under root: a point as written, or the
// centre of the first shown match's bounding box (the first match when none is shown),
// moved by the offset.
Resolved resolveTarget(const Target& target, engine::Node* root, engine::Size frame);

// The path written back as text ("a/b#3", "ui/[StepEndView]").
std::string pathText(const std::vector<PathStep>& path);

// Every node name and type that has been in the trees it was shown, so that a path matching
// nothing now can be told from one that never could (a misspelt name).
class SeenNames {
public:
    // Notes the names and types of root and every node below it.
    void note(const engine::Node* root);
    // The first step of the path whose name or type was never noted, written as in a
    // script ("stpe", "[StepEdnView]"); empty when every one was. "*" and tags count as seen.
    [[nodiscard]] std::string unseen(const std::vector<PathStep>& path) const;

private:
    std::unordered_set<std::string> names_;
    std::unordered_set<std::string> types_;
    std::unordered_set<const char*> typeTexts_;  // the type names' texts already taken in
};

}  // namespace lumo::host
