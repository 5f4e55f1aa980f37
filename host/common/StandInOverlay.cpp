/*
 * Turns a StandInHost::State into rectangles and lines of text under a single root node. show() is
 * the way in: it stores the state and frame size, hangs the root in the running scene, throws away
 * the old children and builds new ones in drawing order: banner, open panel, toast. keepUp() calls
 * show() again with the stored state when the scene or the frame size has changed. The helpers
 * only build nodes from what they are given, so what must survive a redraw has to be in the state.
 */
#include "host/common/StandInOverlay.h"

#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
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
        // Places the node by the rectangle's lower left corner, from which draw() fills the
        // content size. The overlay's root is not moved here, so window pixels serve directly as
        // positions.
        n->setPosition(r.origin);
        n->setContentSize(r.size);
        return n;
    }
    void draw(engine::Renderer& renderer, const engine::DrawState& state) override {
        engine::Color4B c = color_;
        // The node's own alpha is scaled by the opacity handed down: alpha 200 at opacity 128
        // gives 200 * 128 / 255, cut to 100. The stored color_ stays untouched, so the scaling
        // does not build up from frame to frame.
        c.a = static_cast<uint8_t>(c.a * state.opacity / 255);
        renderer.fillRect(getContentSize(), state.world, c);
    }
    [[nodiscard]] const char* typeName() const override { return "HostFill"; }

private:
    engine::Color4B color_;
};

// A line of text centred at `centre` (window pixels); height in pixels. A line wider than
// `maxWidth` (when given) is scaled down to it, so it is always seen whole.
engine::Node* text(const std::string& line, engine::Vec2 centre, float height,
                   engine::Color4B color, float maxWidth = 0) {
    engine::Label* l = engine::Label::createWithSystemFont(line, height);
    if (!l)
        return nullptr;
    l->setTextColor(color);
    l->setAlignment(engine::TextHAlignment::Center);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(centre);
    const float w = l->getContentSize().width;
    if (maxWidth > 0 && w > maxWidth)
        l->setScale(maxWidth / w);
    return l;
}

// A line of text fitted into a box: its height the box's less a margin, its width at most
// the box's.
engine::Node* textIn(const std::string& line, const engine::Rect& box, engine::Color4B color,
                     float heightShare = 0.6f) {
    return text(line, box.center(), box.size.height * heightShare, color, box.size.width * 0.92f);
}

// Takes the null that text() and FillNode::create() may return, so callers can nest the calls
// without checks and a failed part is simply left out.
void add(engine::Node* parent, engine::Node* child) {
    if (parent && child)
        parent->addChild(child);
}

// show() asks this for the three page panels only. A new page needs a case here, in pageBody() and
// in show()'s switch, or its text stays empty.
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

// Colours are red, green, blue, alpha. Alpha 200 lets about a fifth of the game's picture through
// (55 of 255), so the game stays visible behind the panel.
constexpr engine::Color4B kDim{20, 16, 40, 200};
constexpr engine::Color4B kPanel{255, 248, 252, 255};
constexpr engine::Color4B kInk{70, 40, 90, 255};
constexpr engine::Color4B kButton{236, 120, 170, 255};
constexpr engine::Color4B kButtonQuiet{170, 160, 200, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};
constexpr engine::Color4B kBanner{255, 226, 120, 255};
constexpr engine::Color4B kButtonHeld{255, 190, 220, 255};
constexpr engine::Color4B kGold{255, 214, 90, 255};

// The reward shown for a rewarded video on the desktop: five stars pop in one after another
// and turn, then a "continue" button comes.
void addReward(engine::Node* r, const StandInHost::State& s, const PanelLayout& l,
               engine::Size frame) {
    const float d = designScale(frame);
    add(r, FillNode::create(l.box, engine::Color4B{70, 40, 120, 240}, "reward"));
    const engine::Vec2 c = l.box.center();
    add(r, text("Well done!", c + engine::Vec2(0, 260 * d), 72 * d, kWhite, frame.width * 0.9f));
    constexpr int kStars = 5;
    const float span = 130 * d;
    // With d = 1 the stars stand at -260, -130, 0, 130 and 260 from the centre, and the second and
    // fourth are raised by 40.
    for (int i = 0; i < kStars; ++i) {
        const float x = c.x + (i - (kStars - 1) / 2.0f) * span;
        const float y = c.y + ((i % 2) ? 40 * d : 0);
        engine::Node* star = text("\u2605", {x, y}, 120 * d, kGold);
        if (!star)
            continue;
        star->setName("star");
        // The redraw that brings the button builds new stars as well. They are added at full size
        // and without actions, or the pop-in would start over behind the button.
        if (s.rewardDone) {
            add(r, star);
            continue;
        }
        // The stars start at 0.3, 0.7, 1.1, 1.5 and 1.9 s. Each takes 0.4 s to grow and turns for
        // what is left of kRewardSeconds, so all of them stop at 3 s; the last turns for 0.7 s. A
        // shorter kRewardSeconds must stay above 2.3 s, or that last duration is no longer
        // positive. The turn of 72 degrees is a fifth of a circle, so a five-pointed star ends
        // looking as it does in the still version.
        const float pop = 0.3f + 0.4f * i;  // seconds into the reward
        star->setScale(0);
        star->runAction(engine::Sequence::create({
            engine::DelayTime::create(pop),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1.0f)),
            engine::RotateBy::create(StandInHost::kRewardSeconds - pop - 0.4f, 72.0f),
        }));
        add(r, star);
    }
    if (s.rewardDone) {
        add(r, FillNode::create(l.close, kButton, "continue"));
        add(r, textIn("Continue", l.close, kWhite, 0.45f));
    }
}

}  // namespace

engine::Rect toastRect(engine::Size frame, bool aboveBanner) {
    // The unit is a tenth of the shorter side. In a 768 x 1024 window it is 76.8, so without a
    // banner the strip starts at (23.04, 23.04) and is 721.92 wide and 53.76 high.
    const float unit = std::min(frame.width, frame.height) / 10.0f;
    const float h = unit * 0.7f;
    const float y = (aboveBanner ? bannerRect(frame).maxY() : 0) + unit * 0.3f;
    return engine::Rect(unit * 0.3f, y, frame.width - unit * 0.6f, h);
}

// The node is created once and kept for the overlay's life, but joins a scene only in show(),
// since none may be running yet.
StandInOverlay::StandInOverlay() {
    root_ = engine::Node::create();
    root_->setName(kOverlayName);
}

// Takes the drawing out of the scene, which may outlive the overlay.
StandInOverlay::~StandInOverlay() {
    if (root_ && root_->getParent())
        root_->removeFromParent();
}

void StandInOverlay::keepUp(engine::Size frame) {
    if (!root_)
        return;
    // Called every frame, so it rebuilds only on a change; rebuilding each time would also restart
    // the reward's star actions before they got anywhere.
    if (frame != frame_ || root_->getParent() != engine::Director::getInstance()->getRunningScene())
        show(shown_, frame);
}

void StandInOverlay::show(const StandInHost::State& s, engine::Size frame) {
    if (!root_)
        return;
    // keepUp() passes shown_ itself as s, so this can be a self-assignment, which leaves the
    // values as they are. Do not clear shown_ before the copy.
    shown_ = s;
    frame_ = frame;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A node has one parent, so the root leaves the old scene before it joins the new one; root_
    // keeps it alive in between. With no scene running it stays detached but is still filled, and
    // a later keepUp() attaches it.
    if (root_->getParent() != scene) {
        if (root_->getParent())
            root_->removeFromParentAndCleanup(false);
        if (scene)
            scene->addChild(root_.get(), kOverlayZ);
    }
    root_->removeAllChildren();
    engine::Node* r = root_.get();
    const float unit = std::min(frame.width, frame.height) / 10.0f;

    // The host can count a banner as shown while nothing is drawn for it, so both flags are
    // needed. It comes before the panel so that an open panel covers it.
    if (s.banner && s.adPlaceholders) {
        const engine::Rect b = bannerRect(frame);
        add(r, FillNode::create(b, kBanner, "banner"));
        add(r, text("Advertisement", b.center(), b.size.height * 0.45f, kInk));
    }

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
            if (s.adPlaceholders) {
                add(r, FillNode::create(l.box, engine::Color4B{10, 10, 20, 250}, "video"));
                add(r, text("Rewarded video", l.box.center() + engine::Vec2(0, unit * 1.5f),
                            unit * 0.7f, kWhite));
                add(r, text(std::to_string(s.countdown),
                            l.box.center() - engine::Vec2(0, unit * 0.5f), unit * 2, kWhite));
            } else {
                addReward(r, s, l, frame);
            }
            break;
        case Panel::ExitPrompt:
            // The dimming covers the whole frame and has to be added before the box, since later
            // children are drawn over earlier ones.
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
            add(r, textIn("For grown-ups", l.title, kInk));
            // The question's length varies with its number words, so it goes through textIn(),
            // which shrinks a long one to the box.
            add(r, textIn(s.gateQuestion, l.question, kInk));
            add(r, textIn(s.gateNudge ? "Keep your finger on the answer" : "Press and hold the answer",
                          l.hint, s.gateNudge ? kButton : kInk));
            for (int i = 0; i < 4; ++i) {
                const engine::Rect& a = l.answers[i];
                add(r, FillNode::create(a, kButton, "answer"));
                // gateHeld is -1 when no answer is held and then matches no button. At progress
                // 0.3 a button 100 high gets a strip 30 high; the number is added after it and so
                // stays readable.
                if (i == s.gateHeld && s.gateProgress > 0) {
                    // The hold fills the button from the bottom.
                    const engine::Rect fill(a.minX(), a.minY(), a.size.width,
                                            a.size.height * s.gateProgress);
                    add(r, FillNode::create(fill, kButtonHeld, "held"));
                }
                add(r, textIn(std::to_string(s.gateAnswers[i]), a, kWhite, 0.5f));
            }
            add(r, FillNode::create(l.close, kButtonQuiet, "cancel"));
            add(r, textIn("Cancel", l.close, kWhite, 0.45f));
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

    // Added last, so a message shows above an open panel too. It moves up only for a banner that
    // is really drawn, by the same test as above.
    if (!s.toast.empty()) {
        const engine::Rect t = toastRect(frame, s.banner && s.adPlaceholders);
        add(r, FillNode::create(t, engine::Color4B{40, 30, 60, 220}, "toast"));
        add(r, textIn(s.toast, t, kWhite, 0.45f));
    }
}

}  // namespace lumo::host
