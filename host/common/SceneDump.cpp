/*
 * Writes a node tree as text: a first line with the frame size, then one line per node, indented
 * two spaces per level. dumpNode prints a node and then calls itself for the children, so a parent
 * comes before its subtree. pos and size are the node's own values, while world, clip and text are
 * converted to window pixels with the origin at the top left, which is why the frame height is
 * handed down.
 */
#include "host/common/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

namespace lumo::host {
namespace {

// Whole numbers without decimals, others with two; -0 prints as 0.
std::string num(float v) {
    // Without this, a tiny negative value such as -0.001 would print as "-0".
    if (std::fabs(v) < 0.005f)
        return "0";
    char buf[32];
    // 12.004 prints as "12" and 12.5 as "12.50".
    if (std::fabs(v - std::round(v)) < 0.005f) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

// A rect of node space as window pixels with the origin at the top left, as scripts and
// screenshots count them: (x,y,WxH).
std::string windowRect(const engine::Node* n, const engine::Rect& local, float frameHeight) {
    // World y runs upwards, so the top edge is the frame height less maxY: in a frame 600 high, a
    // rect from y 100 to 150 starts at 450.
    const engine::Rect w = n->getNodeToWorldTransform().apply(local);
    return "(" + num(w.minX()) + "," + num(frameHeight - w.maxY()) + "," + num(w.size.width) +
           "x" + num(w.size.height) + ")";
}

// Where a label's text is drawn in its box: aligned across, from the top down.
engine::Rect textRect(const engine::Label* label) {
    // Node space has y up, so text at the top of the box starts at box height less text height: a
    // centred 60x20 text in a 100x40 box gives (20,20,60,20).
    const engine::Size box = label->getContentSize();
    const engine::Size text = label->getTextSize();
    float x = 0;
    if (label->getAlignment() == engine::TextHAlignment::Center)
        x = (box.width - text.width) / 2;
    else if (label->getAlignment() == engine::TextHAlignment::Right)
        x = box.width - text.width;
    return {x, box.height - text.height, text.width, text.height};
}

// Scales keep four significant digits: 0.4688 at 360 pixels for 768 units.
std::string scaleNum(float v) {
    // num() would round 0.4688 to 0.47, too coarse for a factor.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

void dumpNode(const engine::Node* n, int depth, float frameHeight, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n->typeName();
    out += " \"";
    // Quotes and backslashes are escaped and a newline is written as \n, so the name stays in its
    // quotes and on one line.
    for (char c : n->getName()) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += "\" tag=" + std::to_string(n->getTag());
    out += " pos=(" + num(n->getPositionX()) + "," + num(n->getPositionY()) + ")";
    out += " size=" + num(n->getContentSize().width) + "x" + num(n->getContentSize().height);
    out += " visible=" + std::string(n->isVisible() ? "1" : "0");
    out += " opacity=" + std::to_string(n->getOpacity());
    const engine::Size s = n->getContentSize();
    out += " world=" + windowRect(n, engine::Rect(0, 0, s.width, s.height), frameHeight);
    // Multiplies the node's scale with that of every ancestor: 0.5 inside a parent at 0.5 prints
    // 0.25.
    float sx = 1, sy = 1;
    for (const engine::Node* a = n; a; a = a->getParent()) {
        sx *= a->getScaleX();
        sy *= a->getScaleY();
    }
    out += " scale=(" + scaleNum(sx) + "," + scaleNum(sy) + ")";
    // For a ScrollView the view size replaces the node's draw clip. A clip without width or height
    // is not printed.
    engine::Rect clip = n->getDrawClip();
    if (const auto* scroll = dynamic_cast<const engine::ScrollView*>(n))
        clip = engine::Rect(0, 0, scroll->getViewSize().width, scroll->getViewSize().height);
    if (clip.size.width > 0 && clip.size.height > 0)
        out += " clip=" + windowRect(n, clip, frameHeight);
    if (const auto* label = dynamic_cast<const engine::Label*>(n)) {
        if (!label->getString().empty())
            out += " text=" + windowRect(n, textRect(label), frameHeight);
    }
    out += '\n';
    // Children are kept in draw order (z-order, then order of insertion).
    for (const engine::Node* c : n->getChildren())
        dumpNode(c, depth + 1, frameHeight, out);
}

}  // namespace

std::string dumpScene(const engine::Node* root) {
    return dumpScene(root, engine::Director::getInstance()->getFrameSize());
}

std::string dumpScene(const engine::Node* root, engine::Size frame) {
    // A null root gives just this line.
    std::string out = "window " + num(frame.width) + "x" + num(frame.height) + "\n";
    if (root)
        dumpNode(root, 0, frame.height, out);
    return out;
}

}  // namespace lumo::host
