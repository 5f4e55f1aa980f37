/*
 * Turns a parsed layout description into live nodes and keeps the parsed descriptions for reuse. A
 * load first gets the description, from the cache or the reader, then walks it recursively:
 * makeNode creates the object for a node's type, applyProperties sets the values chosen by a key
 * mask, and addChildren repeats this for the children. The cache is shared by all calls and
 * emptied by a purge hook on the director, while the record of failed files outlasts it. An asset
 * that fails inside a layout costs a log line, whereas an unreadable layout file gives null.
 */
#include "engine/layout/LayoutBuilder.h"

#include <unordered_map>

#include "engine/core/FailedAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RequiredAsset.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredAsset.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FontFace.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"

namespace engine {

namespace {

// Keyed by resolved path, so two names that lead to the same file share one description.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const LayoutDescription>> byPath;
    FailedAssets failed;  // kept through purges: a damaged file stays damaged
    bool hooked = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

void missing(const std::string& layoutFile, const LayoutNodeDesc& d, const std::string& what) {
    logError("layout", layoutFile + ": " + d.pointer + ": cannot load " + what + " \"" + d.file +
                           "\"; the node stays empty");
}

// Sets only the values whose bit is in `keys`, so a second call on the same node can lay a few
// values over the first. The z-order is not set here; addChildren passes it to addChild.
void applyProperties(Node* n, const LayoutNodeDesc& d, uint32_t keys) {
    auto given = [keys](uint32_t bit) { return (keys & bit) != 0; };
    if (given(kKeyName))
        n->setName(d.name);
    if (given(kKeyTag))
        n->setTag(d.tag);
    if (given(kKeyAnchor))
        n->setAnchorPoint(d.anchor);
    if (given(kKeySize))
        n->setContentSize(d.size);
    if (given(kKeyPosition))
        n->setPosition(d.position);
    if (given(kKeyScale)) {
        n->setScaleX(d.scale.x);
        n->setScaleY(d.scale.y);
    }
    if (given(kKeyRotation))
        n->setRotation(d.rotation);
    if (given(kKeyOpacity))
        n->setOpacity(d.opacity);
    if (given(kKeyVisible))
        n->setVisible(d.visible);
    if (given(kKeyColor))
        n->setColor(d.color);
    if (given(kKeyCascadeOpacity))
        n->setCascadeOpacityEnabled(d.cascadeOpacity);
}

TextHAlignment textAlign(LayoutAlign a) {
    switch (a) {
        case LayoutAlign::Left:
            return TextHAlignment::Left;
        case LayoutAlign::Right:
            return TextHAlignment::Right;
        case LayoutAlign::Center:
            return TextHAlignment::Center;
    }
    return TextHAlignment::Center;
}

constexpr uint32_t kAllKeys = ~0u;

// The keys a node's description sets on the node built from it: every value (defaults
// resolved) except the size, which stays the picture's or text's own unless the file gives
// one; an embedding node sets only the keys it gives, over the embedded root's.
uint32_t ownKeys(const LayoutNodeDesc& d) {
    // The embedded root's values are already on the node, and this node's defaults must not wipe
    // them out: with a root opacity of 100 and no opacity key here, d.opacity is 255 but the node
    // keeps 100.
    if (d.type == LayoutNodeType::Layout)
        return d.givenKeys;
    // Without a size the mask is all ones less bit 4 (0xFFFFFFEF), so the empty d.size never
    // overwrites the size the node got when it was made.
    return kAllKeys & ~(d.hasSize ? 0u : static_cast<uint32_t>(kKeySize));
}

Node* buildNode(const LayoutNodeDesc& d, const std::string& file);

void addChildren(Node* n, const LayoutNodeDesc& d, const std::string& file) {
    // File order; the node sorts by z (stable), as layoutChildrenInDrawOrder expects.
    auto add = [&](const LayoutNodeDesc& c, const std::string& f) {
        // A null child is left out together with its whole subtree, since buildNode returns before
        // it adds children.
        if (Node* child = buildNode(c, f))
            n->addChild(child, c.z);
    };
    // makeNode creates the embedded root without its children, so they are added here, under the
    // embedded file's name so that log lines point to the right file. They go in before the node's
    // own children: at equal z the earlier added is drawn first.
    if (d.type == LayoutNodeType::Layout && d.embedded) {
        for (const auto& c : d.embedded->root.children)
            add(c, d.embedded->fileName);
    }
    for (const auto& c : d.children)
        add(c, file);
}

Node* makeNode(const LayoutNodeDesc& d, const std::string& file) {
    switch (d.type) {
        case LayoutNodeType::Node:
            return Node::create();
        case LayoutNodeType::Sprite: {
            Sprite* s = Sprite::create(d.file);
            if (s && !s->getTexture())
                missing(file, d, "picture");
            return s;
        }
        case LayoutNodeType::Label: {
            const std::string font = d.file.empty() ? FontFace::displayFontFile() : d.file;
            return Label::createWithTTF(d.text, font, d.fontSize, d.hasSize ? d.size : Size(),
                                        textAlign(d.align));
        }
        case LayoutNodeType::BMLabel: {
            if (Label* l = Label::createWithBMFont(d.file, d.text, textAlign(d.align))) {
                if (d.hasSize)
                    l->setDimensions(d.size.width, d.size.height);
                return l;
            }
            missing(file, d, "bitmap font");
            // A plain node stands in for the label, so the name, position and children from the
            // file still apply and lookups by name still work.
            return Node::create();
        }
        case LayoutNodeType::LoadingBar: {
            LoadingBar* bar = LoadingBar::create(d.file, d.percent);
            // A size still at zero right after creation is taken as a picture that did not load.
            // The test has to run before applyProperties, which may set a size from the file.
            if (bar && bar->getContentSize() == Size())
                missing(file, d, "picture");
            return bar;
        }
        case LayoutNodeType::Particle: {
            if (ParticleSystem* p = ParticleSystem::create(d.file))
                return p;
            missing(file, d, "particle file");
            return Node::create();
        }
        case LayoutNodeType::Layout: {
            // The embedded file's root, with this node's own keys on top.
            const LayoutNodeDesc& root = d.embedded->root;
            Node* n = makeNode(root, d.embedded->fileName);
            // The root's values go on first; buildNode then applies the embedding node's given
            // keys over them.
            if (n)
                applyProperties(n, root, ownKeys(root));
            return n;
        }
    }
    return nullptr;
}

Node* buildNode(const LayoutNodeDesc& d, const std::string& file) {
    Node* n = makeNode(d, file);
    if (!n)
        return nullptr;
    applyProperties(n, d, ownKeys(d));
    addChildren(n, d, file);
    return n;
}

}  // namespace

Node* LayoutBuilder::build(const LayoutDescription& layout) {
    return buildNode(layout.root, layout.fileName);
}

std::shared_ptr<const LayoutDescription> LayoutBuilder::description(const std::string& file,
                                                                    std::string* error) {
    Cache& c = cache();
    if (!c.hooked) {
        // Set once and never cleared, so repeated calls do not add further hooks.
        c.hooked = true;
        Director::getInstance()->addPurgeHook([] { LayoutBuilder::purgeCache(); });
    }
    // A name that resolves to no path skips both lookups below and goes on to the reader.
    const std::string path = FileUtils::getInstance().findPath(file);
    if (!path.empty()) {
        if (auto it = c.byPath.find(path); it != c.byPath.end())
            return it->second;
        if (c.failed.recall(path, file)) {
            // The caller gets this fixed text on a repeat, not the reader's first reason.
            if (error)
                *error = file + ": could not be read before";
            return nullptr;
        }
    }
    // Collected locally because the failure report needs the reason even when the caller passed no
    // `error`.
    std::string why;
    auto d = LayoutReader::readFile(file, &why);
    if (d && !path.empty())
        c.byPath[path] = d;
    if (!d) {
        c.failed.remember(path, why);
        reportMissingAsset(file, {}, why);
        if (error)
            *error = why;
    }
    return d;
}

Node* LayoutBuilder::load(const std::string& file, std::string* error) {
    auto d = description(file, error);
    return d ? build(*d) : nullptr;
}

LayoutTimelineAction* LayoutBuilder::loadTimeline(const std::string& file, int startFrame,
                                                  bool loop) {
    auto d = description(file);
    // The action shares ownership of the description, so a purge while it plays does not free the
    // key frames it reads.
    return d ? LayoutTimelineAction::create(d, startFrame, loop) : nullptr;
}

void LayoutBuilder::purgeCache() {
    // Drops only the cache's own references; a description still held elsewhere lives on, and the
    // next request for that file reads it again.
    cache().byPath.clear();
}

}  // namespace engine
