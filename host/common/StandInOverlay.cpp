#include "host/common/StandInOverlay.h"

#include <string>

#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace lumo::host {
namespace {

// A plain rectangle of colour, its content box filled.
class FillNode : public engine::Node {
public:
    static FillNode* create(const engine::Rect& r, engine::Color4B color, const char* name) {
        auto* n = engine::makeRef<FillNode>();
        if (!n)
            return nullptr;
        n->color_ = color;
        n->setName(name);
        // draw() fills the content size under the node's own transform, so the rectangle's origin
        // must go into the position; draw() never sees it otherwise.
        n->setPosition(r.origin);
        n->setContentSize(r.size);
        return n;
    }
    void draw(engine::Renderer& renderer, const engine::DrawState& state) override {
        // Works on a copy, so the inherited opacity does not build up in color_ from frame to
        // frame. Alpha 200 under an opacity of 128 gives 200 * 128 / 255 = 100.
        engine::Color4B c = color_;
        c.a = static_cast<uint8_t>(c.a * state.opacity / 255);
        renderer.fillRect(getContentSize(), state.world, c);
    }
    [[nodiscard]] const char* typeName() const override { return "HostFill"; }

private:
    engine::Color4B color_;
};

// A line of text centred at `centre` (window pixels); height in pixels.
engine::Node* text(const std::string& line, engine::Vec2 centre, float height,
                   engine::Color4B color) {
    engine::Label* l = engine::Label::createWithSystemFont(line, height);
    if (!l)
        return nullptr;
    l->setTextColor(color);
    l->setAlignment(engine::TextHAlignment::Center);
    // With the anchor in the middle, the position below is the centre of the line however wide the
    // text turns out.
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(centre);
    return l;
}

// Takes null for either node, so show() can nest create calls without checking them: a label that
// failed leaves its background without words.
void add(engine::Node* parent, engine::Node* child) {
    if (parent && child)
        parent->addChild(child);
}

// Only the pages have words here. A new page panel needs a case here, in pageBody() and in the
// switch of show().
const char* pageTitle(Panel p) {
    switch (p) {
        case Panel::CommonPage:
            return "Lumo Royal Salon";
        case Panel::MorePage:
            return "More games";
        case Panel::PrivacyPage:
            return "Privacy notice";
        default:
            return "";
    }
}

const char* pageBody(Panel p) {
    switch (p) {
        case Panel::CommonPage:
            return "News and offers show here on a phone.";
        case Panel::MorePage:
            return "Other games from us show here on a phone.";
        case Panel::PrivacyPage:
            return "The privacy notice shows here on a phone.";
        default:
            return "";
    }
}

// The one colour of this group that is not opaque: at alpha 200 about a fifth of the game (55 of
// 255) still shows through behind a panel.
constexpr engine::Color4B kDim{20, 16, 40, 200};
constexpr engine::Color4B kPanel{255, 248, 252, 255};
constexpr engine::Color4B kInk{70, 40, 90, 255};
constexpr engine::Color4B kButton{236, 120, 170, 255};
constexpr engine::Color4B kButtonQuiet{170, 160, 200, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kBanner{255, 226, 120, 255};

}  // namespace

// The root is made once and kept for the overlay's whole life; show() replaces only its children,
// so the pointer from root() stays good between redraws.
StandInOverlay::StandInOverlay() {
    root_ = engine::Node::create();
    root_->setName(kOverlayName);
}

// The root may still hang in a scene that outlives this object; without this step the last drawing
// would stay on the screen.
StandInOverlay::~StandInOverlay() {
    if (root_ && root_->getParent())
        root_->removeFromParent();
}

void StandInOverlay::keepUp(engine::Size frame) {
    if (!root_)
        return;
    // Runs every frame, so it compares first and rebuilds only on a difference. With no running
    // scene and no parent both sides are null and equal, and nothing is rebuilt.
    if (frame != frame_ || root_->getParent() != engine::Director::getInstance()->getRunningScene())
        show(shown_, frame);
}

void StandInOverlay::show(const StandInHost::State& s, engine::Size frame) {
    if (!root_)
        return;
    // When keepUp() is the caller, s is shown_ itself; assigning it to itself leaves it unchanged,
    // so s can still be read below.
    shown_ = s;
    frame_ = frame;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The old parent is let go before the new one is set, so the root is never under two scenes.
    // With no running scene it stays detached, but its children are still built, and keepUp()
    // attaches it once a scene runs.
    if (root_->getParent() != scene) {
        if (root_->getParent())
            root_->removeFromParentAndCleanup(false);
        if (scene)
            scene->addChild(root_.get(), kOverlayZ);
    }
    // Starting from nothing means no case below has to know what was shown before. Within each
    // case a fill is added before the text that belongs on it.
    root_->removeAllChildren();
    engine::Node* r = root_.get();
    // Text sizes and offsets scale with the shorter side, so they are the same in portrait and
    // landscape: 600x800 and 800x600 both give 60.
    const float unit = std::min(frame.width, frame.height) / 10.0f;

    if (s.banner) {
        const engine::Rect b = bannerRect(frame);
        add(r, FillNode::create(b, kBanner, "banner"));
        add(r, text("Advertisement", b.center(), b.size.height * 0.45f, kInk));
    }

    // Parts a panel does not have are empty rectangles, so each case must read only the parts that
    // belong to its own panel.
    const PanelLayout l = panelLayout(s.panel, frame);
    switch (s.panel) {
        case Panel::None:
            break;
        case Panel::Interstitial:
            add(r, FillNode::create(l.box, engine::Color4B{60, 40, 110, 245}, "interstitial"));
            add(r, text("Advertisement", l.box.center() + engine::Vec2(0, unit), unit, kWhite));
            add(r, text("Click to close", l.box.center() - engine::Vec2(0, unit), unit * 0.4f,
                        kWhite));
            break;
        case Panel::Video:
            add(r, FillNode::create(l.box, engine::Color4B{10, 10, 20, 250}, "video"));
            add(r, text("Rewarded video", l.box.center() + engine::Vec2(0, unit * 1.5f),
                        unit * 0.7f, kWhite));
            add(r, text(std::to_string(s.countdown), l.box.center() - engine::Vec2(0, unit * 0.5f),
                        unit * 2, kWhite));
            break;
        case Panel::ExitPrompt:
            add(r, FillNode::create(engine::Rect(0, 0, frame.width, frame.height), kDim, "dim"));
            add(r, FillNode::create(l.box, kPanel, "exit"));
            add(r, text("Leave the game?", {l.box.midX(), l.box.maxY() - unit * 1.2f}, unit * 0.6f,
                        kInk));
            add(r, FillNode::create(l.yes, kButtonQuiet, "yes"));
            add(r, text("Yes", l.yes.center(), unit * 0.5f, kWhite));
            add(r, FillNode::create(l.no, kButton, "no"));
            add(r, text("No", l.no.center(), unit * 0.5f, kWhite));
            break;
        case Panel::Gate:
            add(r, FillNode::create(engine::Rect(0, 0, frame.width, frame.height), kDim, "dim"));
            add(r, FillNode::create(l.box, kPanel, "gate"));
            add(r, text("For grown-ups", {l.box.midX(), l.box.maxY() - unit * 0.8f}, unit * 0.6f,
                        kInk));
            add(r, text(s.gateQuestion, {l.box.midX(), l.box.maxY() - unit * 1.7f}, unit * 0.4f,
                        kInk));
            // One index picks both the rectangle and the number, which keeps the numbers in the
            // layout's left-to-right order. The bound must match the size of the two arrays.
            for (int i = 0; i < 3; ++i) {
                add(r, FillNode::create(l.answers[i], kButton, "answer"));
                add(r, text(std::to_string(s.gateAnswers[i]), l.answers[i].center(), unit * 0.7f,
                            kWhite));
            }
            add(r, FillNode::create(l.close, kButtonQuiet, "cancel"));
            add(r, text("Cancel", l.close.center(), unit * 0.45f, kWhite));
            break;
        case Panel::CommonPage:
        case Panel::MorePage:
        case Panel::PrivacyPage:
            add(r, FillNode::create(engine::Rect(0, 0, frame.width, frame.height), kDim, "dim"));
            add(r, FillNode::create(l.box, kPanel, "page"));
            add(r, text(pageTitle(s.panel), {l.box.midX(), l.box.maxY() - unit * 1.2f}, unit * 0.7f,
                        kInk));
            add(r, text(pageBody(s.panel), l.box.center(), unit * 0.35f, kInk));
            add(r, FillNode::create(l.close, kButton, "close"));
            add(r, text("Close", l.close.center(), unit * 0.5f, kWhite));
            break;
    }

    if (!s.toast.empty()) {
        const float h = unit * 0.7f;
        // Sits above the banner when there is one, otherwise above the bottom edge. For a 600x800
        // frame the unit is 60, so the strip is 42 high and 564 wide, with a gap of 18 at the
        // left, at the right and below.
        const float y = (s.banner ? bannerRect(frame).maxY() : 0) + unit * 0.3f;
        const engine::Rect t(unit * 0.3f, y, frame.width - unit * 0.6f, h);
        add(r, FillNode::create(t, engine::Color4B{40, 30, 60, 220}, "toast"));
        add(r, text(s.toast, t.center(), h * 0.45f, kWhite));
    }
}

}  // namespace lumo::host
