/*
 * Walks a node tree depth first and appends one line of text per node to a shared string, the
 * parent before its children. Numbers go through one formatter so that tiny float errors do not
 * change the text, and names are escaped so that a line break in a name does not split the line.
 */
#include "host/common/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Node.h"

namespace lumo::host {
namespace {

// Whole numbers without decimals, others with two; -0 prints as 0.
std::string num(float v) {
    // Without this, -0.003 would print as "-0", because printf keeps the sign.
    if (std::fabs(v) < 0.005f)
        return "0";
    char buf[32];
    // 2.996 is near enough to 3 and prints as "3"; 2.5 prints as "2.50".
    if (std::fabs(v - std::round(v)) < 0.005f) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

void dumpNode(const engine::Node* n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n->typeName();
    out += " \"";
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
    out += '\n';
    // Children are kept in draw order (z-order, then order of insertion).
    for (const engine::Node* c : n->getChildren())
        dumpNode(c, depth + 1, out);
}

}  // namespace

std::string dumpScene(const engine::Node* root) {
    std::string out;
    // A null root gives an empty text.
    if (root)
        dumpNode(root, 0, out);
    return out;
}

}  // namespace lumo::host
