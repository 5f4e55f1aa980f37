#pragma once
// How a tray declares its tools. A treatment screen's tray lists, in onRun, what each of
// its tools does when lifted, dragged and dropped (addTool) and when tapped (addTap); the
// tray framework does the rest: picking, lifting, the dragged copy, shadows, dropping,
// flying back, boxes, pages and dots, and cancelling a drag when the tray leaves the stage.
//
//     addTool({.names = {"pentou1"},
//              .proxy = "1/2/dh7.png",
//              .rotation = 22,
//              .particles = {{"pentou.plist", {0.26f, 0.73f}}},
//              .loopSound = "pentou.mp3",
//              .use = 1});
//     addTool({.names = {"ximiannaiping", "ximiannai"},
//              .dropPath = "tool4/ximiannai",
//              .proxy = "1/2/dh9.png",
//              .paint = ToolPaint{.canvas = [this] { return faceCanvas(); },
//                                 .base = "1/3/lian0.png",
//                                 .picture = ToolPaint::fixed("1/3/lian3.png")},
//              .use = 6});
//     addTap({.feedback = ToolTapFeedback::Jump});  // every other tap: back to rest, jump

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "paint/LumoDrawImageManager.h"

namespace engine {
class Node;
class Sprite;
class Touch;
}  // namespace engine

namespace lumo {

// A particle system riding on the dragged copy.
struct ToolParticles {
    std::string file{};    // ".plist" description
    engine::Vec2 at{};     // position as fractions of the copy's content width and height
    int z = -1;          // local z-order on the copy (behind it by default)
    float rotation = 0;  // of the particle system itself, degrees
};

// A tool that paints on a face layer while it is dragged.
struct ToolPaint {
    // Where the brush touches, in world coordinates, for a finger at `finger` dragging
    // `copy` (scaled uniformly).
    using Tip = std::function<engine::Vec2(const engine::Sprite& copy, engine::Vec2 finger)>;

    // The layer sprite the tool paints on, looked up when the tool is lifted; null paints
    // nothing.
    std::function<engine::Sprite*()> canvas{};
    // The layer's own picture file (the canvas the engine keeps painting on).
    std::string base{};
    // What the canvas turns into under the brush, chosen when the tool is lifted (a
    // colour may depend on the look record or on the dragged node's tag).
    std::function<std::string(engine::Node* dropNode)> picture{};
    DRAWTYPE type = DRAWTYPE::Copy;
    int radius = 50;
    bool isAuto = true;  // fill the gaps between finger positions
    // The first dab is at the finger; the moves paint at the tip (the finger when unset).
    Tip tip{};
    // Played (paced by the tray's tick) on moves whose tip lies on the canvas.
    std::string sound{};

    static std::function<std::string(engine::Node*)> fixed(std::string file) {
        return [file = std::move(file)](engine::Node*) { return file; };
    }
    // A tip at the finger moved by fractions of the copy's scaled width and height
    // (-0.5, 0.5: the copy's upper left corner for a copy centred under the finger).
    static Tip tipAt(float fx, float fy);
};

// What a tool does when it is lifted, dragged and dropped. Every field has a default that
// does nothing, so a row names only what its tool does.
struct ToolDef {
    // Touched node names that lift this tool; the first row that names the touched node is
    // taken.
    std::vector<std::string> names{};
    // The node that is dragged, as a path of names below the tray's "tool" node
    // ("tool4/ximiannai": a bottle's applicator); empty: the touched node.
    std::string dropPath{};
    // Or: finds the dragged node from the touched one (a pot's brush); null refuses.
    std::function<engine::Node*(engine::Node* touched)> findDropNode{};
    // Runs before anything else; false refuses the lift (the tool stays pressed).
    std::function<bool(engine::Node* touched)> allow{};
    // Put every tool back to rest (onInitTool) before lifting.
    bool resetTools = false;
    // The copy's picture; empty: the dragged node's own picture (it must be a sprite).
    std::string proxy{};
    // The tool stays in the tray while its copy is dragged (a bottle that pours), and so
    // does its shadow.
    bool staysVisible = false;
    bool trail = false;
    // The copy starts turned by `rotation` degrees and turns to `turnTo` in 0.3 s (to 0
    // when only `rotation` is given).
    std::optional<float> rotation{};
    std::optional<float> turnTo{};
    std::vector<ToolParticles> particles{};
    // Loops from lift to drop.
    std::string loopSound{};
    std::optional<ToolPaint> paint{};
    // Index of the tool in the tray's use list (the step ends when all were lifted);
    // -1: not counted.
    int use = -1;

    // After the copy is made and decorated: extra work (a tip picture on the copy, a
    // hint removed, a look value written).
    std::function<void(engine::Node* dropNode, engine::Sprite* copy)> onLifted{};
    // Every move while dragged, after the copy has followed the finger and painted.
    std::function<void(engine::Touch* touch)> onMove{};
    // At the drop, before the copy flies back.
    std::function<void(engine::Touch* touch)> onDrop{};
};

// The little animation a tapped tool makes.
enum class ToolTapFeedback {
    None,
    Jump,  // one jump in place (onToolClickJump)
    Raise, // raised 30 units as "selected" (onToolClickMove)
};

// What a tap on a tool does.
struct ToolTapDef {
    // Touched node names; empty: any tool no earlier row names.
    std::vector<std::string> names{};
    // Every tool back to rest first (onInitTool).
    bool resetTools = true;
    ToolTapFeedback feedback = ToolTapFeedback::Jump;
    std::function<void(engine::Node* touched)> action{};
};

}  // namespace lumo
