/*
 * Loads layouts by file name, scales and places them in the window, attaches their timelines and
 * finds nodes inside them. The node loaders go through fit, which scales first because the
 * position is worked out from the scaled size. Layouts count as 1024 high and 768 or 680 wide, and
 * the width picks the set of scale functions. Both fit and findNode accept null, so the result of
 * a failed load can be passed straight on.
 */
#include "app/LumoReaderManager.h"

#include "app/LumoScreenManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/RequiredAsset.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Director.h"

namespace lumo {

namespace {

constexpr float kDesignHeight = 1024;

// Full gives each axis its own factor and so may distort the picture; FullX and FullY use one
// axis's factor for both. Any other value leaves the node's scale as it was.
void applyScale(engine::Node* node, SCALETYPE scale, bool narrow) {
    using M = LumoScreenManager;
    switch (scale) {
        case SCALETYPE::Big:
            node->setScale(narrow ? M::getScreenBigScale680_1024() : M::getScreenBigScale());
            break;
        case SCALETYPE::Small:
            node->setScale(narrow ? M::getScreenSmallScale680_1024() : M::getScreenSmallScale());
            break;
        case SCALETYPE::Full:
            node->setScale(narrow ? M::getScreenFullScaleX680_1024() : M::getScreenFullScaleX(),
                           narrow ? M::getScreenFullScaleY680_1024() : M::getScreenFullScaleY());
            break;
        case SCALETYPE::FullX:
            node->setScale(narrow ? M::getScreenFullScaleX680_1024() : M::getScreenFullScaleX());
            break;
        case SCALETYPE::FullY:
            node->setScale(narrow ? M::getScreenFullScaleY680_1024() : M::getScreenFullScaleY());
            break;
        default:
            break;
    }
}

// Checks all direct children before going deeper, so a near match beats a buried one. After that
// it finishes one branch at a time: a match three levels down in the first branch wins over one
// two levels down in the second.
engine::Node* findBelow(engine::Node* root, const std::string& name) {
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

// A missing or unreadable layout is reported by the engine's layout loader.
engine::Node* load(const std::string& file) {
    return engine::LayoutBuilder::load(file);
}

}  // namespace

void LumoReaderManager::fit(engine::Node* node, ALIGNTYPE align, SCALETYPE scale,
                            float designWidth) {
    if (!node)
        return;
    applyScale(node, scale, designWidth != 768.0f);
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    // The size on screen. With Centre at scale 1.5 in a 1536 x 2048 window it is 1152 x 1536,
    // giving the position (192, 256). A layout larger than the window gets a negative offset, so
    // Centre cuts both sides equally.
    const float w = node->getScaleX() * designWidth;
    const float h = node->getScaleY() * kDesignHeight;
    const float W = win.width, H = win.height;
    engine::Vec2 p(0, 0);
    switch (align) {
        case ALIGNTYPE::Centre:
            p = {(W - w) / 2, (H - h) / 2};
            break;
        case ALIGNTYPE::BottomLeft:
            p = {0, 0};
            break;
        case ALIGNTYPE::TopLeft:
            p = {0, H - h};
            break;
        case ALIGNTYPE::Left:
            p = {0, (H - h) / 2};
            break;
        case ALIGNTYPE::Top:
            p = {(W - w) / 2, H - h};
            break;
        case ALIGNTYPE::BottomRight:
            p = {W - w, 0};
            break;
        case ALIGNTYPE::TopRight:
            p = {W - w, H - h};
            break;
        case ALIGNTYPE::Right:
            p = {W - w, (H - h) / 2};
            break;
        case ALIGNTYPE::Bottom:
            p = {(W - w) / 2, 0};
            break;
        default:
            break;
    }
    // Set for every align value: one without a case moves the node to the origin, and an earlier
    // position is not kept.
    node->setPosition(p);
}

engine::Node* LumoReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                   SCALETYPE scale) {
    engine::Node* node = load(file);
    fit(node, align, scale, 768);
    return node;
}

engine::Node* LumoReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                           SCALETYPE scale) {
    engine::Node* node = load(file);
    fit(node, align, scale, 680);
    return node;
}

engine::Node* LumoReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                         SCALETYPE scale, bool loop) {
    engine::Node* node = getNodeFromStudio(file, align, scale);
    if (!node)
        return nullptr;
    engine::LayoutTimelineAction* timeline = engine::LayoutBuilder::loadTimeline(file, 0, loop);
    // Without a timeline the layout stands still and, even with loop off, is not removed from
    // here.
    if (!timeline)
        return node;
    node->runAction(timeline);
    if (!loop) {
        // Frames count as 60 a second, so 90 frames give 1.5 s. The node then removes itself, and
        // a caller must not rely on its pointer past that time.
        const float seconds = static_cast<float>(timeline->getDurationInFrames()) / 60.0f;
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
    }
    return node;
}

engine::LayoutTimelineAction* LumoReaderManager::getActionFromStudio(const std::string& file,
                                                                     bool loop) {
    engine::LayoutTimelineAction* timeline = engine::LayoutBuilder::loadTimeline(file, 0, loop);
    if (!timeline)
        engine::reportMissingAsset(file, {}, "no timeline");
    return timeline;
}

engine::Node* LumoReaderManager::findNode(engine::Node* root, std::string_view path,
                                          std::string_view file) {
    if (!root)
        return nullptr;  // the layout itself is missing, and was reported as such
    engine::Node* at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name(path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        // Each name is searched at any depth below the last match: "panel/close" takes the first
        // panel, then the first close beneath it. There is no way back: if that panel holds no
        // close, a second panel is not tried.
        at = findBelow(at, name);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (!at)
        engine::reportMissingAsset(file, path);
    return at;
}

}  // namespace lumo
