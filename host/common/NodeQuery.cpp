#include "host/common/NodeQuery.h"

#include "engine/scene/Node.h"

namespace lumo::host {
namespace {

// A step named "*" (or with only a tag or a type) takes any name.
bool stepMatches(const engine::Node* n, const PathStep& step) {
    if (!step.name.empty() && step.name != "*" && n->getName() != step.name)
        return false;
    if (!step.type.empty() && step.type != n->typeName())
        return false;
    if (step.tag && n->getTag() != *step.tag)
        return false;
    return true;
}

// n matches the whole path when it matches the last step and its ancestors match the
// earlier steps one generation at a time, all strictly below root.
bool pathMatches(const engine::Node* n, const std::vector<PathStep>& path,
                 const engine::Node* root) {
    const engine::Node* cur = n;
    for (size_t i = path.size(); i-- > 0;) {
        if (!cur || cur == root || !stepMatches(cur, path[i]))
            return false;
        cur = cur->getParent();
    }
    // cur is the parent of the first step's match: root or one of its descendants.
    for (; cur; cur = cur->getParent()) {
        if (cur == root)
            return true;
    }
    return false;
}

// Draw order: children with negative z, the node, then the other children.
void collect(engine::Node* n, const std::vector<PathStep>& path, const engine::Node* root,
             std::vector<engine::Node*>& out) {
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i], path, root, out);
    if (pathMatches(n, path, root))
        out.push_back(n);
    for (; i < children.size(); ++i)
        collect(children[i], path, root, out);
}

}  // namespace

std::vector<engine::Node*> findNodes(engine::Node* root, const std::vector<PathStep>& path) {
    std::vector<engine::Node*> out;
    if (!root || path.empty())
        return out;
    collect(root, path, root, out);
    return out;
}

bool isShown(const engine::Node* node) {
    return node && node->isVisibleOnStage();
}

engine::Rect windowBounds(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
}

std::string pathText(const std::vector<PathStep>& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            out += '/';
        out += path[i].type.empty() ? path[i].name : "[" + path[i].type + "]";
        if (path[i].tag)
            out += "#" + std::to_string(*path[i].tag);
    }
    return out;
}

void SeenNames::note(const engine::Node* root) {
    if (!root)
        return;
    if (!root->getName().empty() && !names_.contains(root->getName()))
        names_.insert(root->getName());
    // Type names are texts of the program: one look-up by address is enough for each.
    const char* type = root->typeName();
    if (typeTexts_.insert(type).second)
        types_.insert(type);
    for (const engine::Node* child : root->getChildren())
        note(child);
}

std::string SeenNames::unseen(const std::vector<PathStep>& path) const {
    for (const PathStep& step : path) {
        if (!step.type.empty() && !types_.contains(step.type))
            return "[" + step.type + "]";
        if (!step.name.empty() && step.name != "*" && !names_.contains(step.name))
            return step.name;
    }
    return {};
}

Resolved resolveTarget(const Target& target, engine::Node* root, engine::Size frame) {
    Resolved r;
    if (target.kind == Target::Kind::Point) {
        r.ok = true;
        r.window = scriptToWindow(target.point, frame);
        return r;
    }
    const auto nodes = findNodes(root, target.path);
    if (nodes.empty()) {
        r.error =
            root ? "no node matches '" + pathText(target.path) + "'" : "there is no running scene";
        return r;
    }
    engine::Node* chosen = nodes.front();
    for (engine::Node* n : nodes) {
        if (isShown(n)) {
            chosen = n;
            break;
        }
    }
    engine::Vec2 p = windowToScript(windowBounds(chosen).center(), frame);
    if (target.hasOffset)
        p += target.offset;
    r.ok = true;
    r.node = chosen;
    r.window = scriptToWindow(p, frame);
    return r;
}

}  // namespace lumo::host
