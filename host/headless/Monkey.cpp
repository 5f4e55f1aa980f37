#include "host/headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/common/GameLink.h"
#include "host/common/NodeQuery.h"
#include "host/common/Session.h"

namespace lumo::host {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr unsigned long long kViewCheckFrames = 20;

// Shown nodes with an area, the things a child's finger goes for.
void shownNodes(engine::Node* n, std::vector<engine::Node*>& out) {
    if (!n->isVisible())
        return;
    const engine::Size s = n->getContentSize();
    if (s.width > 0 && s.height > 0 && n->getParent())
        out.push_back(n);
    for (engine::Node* c : n->getChildren())
        shownNodes(c, out);
}

}  // namespace

Monkey::Monkey(Session& session, MonkeyOptions options) : session_(session), options_(options) {
    // The same layout as srand48 gives its own state.
    state_[0] = 0x330E;
    state_[1] = static_cast<unsigned short>(options_.seed & 0xffff);
    state_[2] = static_cast<unsigned short>((options_.seed >> 16) & 0xffff);
}

double Monkey::uniform(double lo, double hi) {
    return lo + (hi - lo) * erand48(state_);
}

long long Monkey::below(long long n) {
    return n <= 0 ? 0 : nrand48(state_) % n;
}

void Monkey::frame() {
    session_.step(kStep);
    noteScreen();
    if (engine::Director::getInstance()->getFrameCount() % kViewCheckFrames == 0)
        noteViews();
}

// Views are nodes whose type ends in "View"; what is shown counts as met.
void Monkey::noteViews() {
    std::vector<engine::Node*> stack;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        stack.push_back(scene);
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (!n->isVisible())
            continue;
        const std::string_view type = n->typeName();
        if (type.size() > 4 && type.substr(type.size() - 4) == "View")
            views_.emplace(type);
        for (engine::Node* c : n->getChildren())
            stack.push_back(c);
    }
}

void Monkey::advance(double seconds) {
    const long long n = std::max(1LL, std::llround(seconds * 60.0));
    for (long long i = 0; i < n; ++i)
        frame();
}

void Monkey::noteScreen() {
    const auto scene = session_.game().currentScene();
    if (!scene)
        return;
    if (report_.visits.empty() || report_.visits.back() != *scene)
        report_.visits.push_back(*scene);
}

MonkeyReport Monkey::run() {
    auto* director = engine::Director::getInstance();
    const unsigned long long startFrames = director->getFrameCount();
    noteScreen();
    for (long long i = 0; i < options_.events; ++i) {
        // Mostly quick, sometimes a pause to look, now and then a long one.
        const double r = uniform(0, 1);
        advance(r < 0.7 ? uniform(0.05, 0.6) : r < 0.95 ? uniform(0.6, 2.0) : uniform(2.0, 5.0));
        const double kind = uniform(0, 1);
        if (kind < 0.5) {
            tap();
        } else if (kind < 0.75) {
            drag();
        } else if (kind < 0.93) {
            longPress();
        } else {
            session_.pressBack();
            ++report_.backs;
        }
        ++report_.events;
        if (session_.standIn().quitRequested())
            break;
    }
    advance(1.0);
    report_.frames = director->getFrameCount() - startFrames;
    report_.views.assign(views_.begin(), views_.end());
    report_.distinctScreens =
        static_cast<int>(std::set<int>(report_.visits.begin(), report_.visits.end()).size());
    return report_;
}

namespace {

engine::Vec2 randomPointIn(const engine::Rect& r, double fx, double fy) {
    return {r.minX() + static_cast<float>(fx) * r.size.width,
            r.minY() + static_cast<float>(fy) * r.size.height};
}

}  // namespace

// Most touches go for something on screen, as children aim for what they see, and mostly
// for the buttons and tools (anything smaller than a quarter of the window) over the
// backgrounds; half of those for what is drawn in front (an open dialog's buttons before
// the screen under its grey layer). The rest land anywhere.
engine::Vec2 Monkey::aimedPoint() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getFrameSize();
    const engine::Rect window(0, 0, size.width, size.height);
    engine::Vec2 at = randomPointIn(window, uniform(0, 1), uniform(0, 1));
    if (uniform(0, 1) >= 0.7)
        return at;
    std::vector<engine::Node*> nodes;
    if (engine::Scene* scene = director->getRunningScene())
        shownNodes(scene, nodes);
    if (uniform(0, 1) < 0.8) {
        const float quarter = size.width * size.height / 4;
        std::vector<engine::Node*> small;
        for (engine::Node* n : nodes) {
            const engine::Rect b = windowBounds(n);
            if (b.size.width * b.size.height < quarter && window.intersectsRect(b))
                small.push_back(n);
        }
        if (!small.empty())
            nodes.swap(small);
    }
    if (nodes.empty())
        return at;
    // Nodes come in drawing order: the square of a uniform number leans to the last drawn.
    const long long n = static_cast<long long>(nodes.size());
    long long pick = below(n);
    if (uniform(0, 1) < 0.5) {
        const double u = uniform(0, 1);
        pick = std::min(n - 1, n - 1 - static_cast<long long>(u * u * static_cast<double>(n)));
    }
    const engine::Rect b = windowBounds(nodes[static_cast<size_t>(pick)]);
    const engine::Vec2 c = randomPointIn(b, uniform(0.3, 0.7), uniform(0.3, 0.7));
    return window.containsPoint(c) ? c : at;
}

void Monkey::tap() {
    const engine::Vec2 at = aimedPoint();
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    input.touchBegan(at);
    const long long hold = below(6);
    for (long long i = 0; i < hold; ++i)
        frame();
    input.touchEnded(at);
    ++report_.taps;
}

// A drag starts where a tap would (a tool, an icon) and ends anywhere: tools go onto the
// character, icons onto the screen, and swipes page the trays.
void Monkey::drag() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getFrameSize();
    const engine::Vec2 from = aimedPoint();
    const engine::Vec2 to(static_cast<float>(uniform(0, size.width)),
                          static_cast<float>(uniform(0, size.height)));
    const long long n = std::max(1LL, std::llround(uniform(0.08, 1.5) * 60.0));
    auto& input = director->getEventDispatcher();
    input.touchBegan(from);
    for (long long i = 1; i <= n; ++i) {
        frame();
        input.touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    }
    input.touchEnded(to);
    ++report_.drags;
}

void Monkey::longPress() {
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getFrameSize();
    const engine::Vec2 at(static_cast<float>(uniform(0, size.width)),
                          static_cast<float>(uniform(0, size.height)));
    auto& input = director->getEventDispatcher();
    input.touchBegan(at);
    advance(uniform(0.5, 2.0));
    input.touchEnded(at);
    ++report_.longPresses;
}

std::string formatReport(const MonkeyReport& r) {
    std::string s = "monkey: " + std::to_string(r.events) + " events (" + std::to_string(r.taps) +
                    " taps, " + std::to_string(r.drags) + " drags, " +
                    std::to_string(r.longPresses) + " long presses, " + std::to_string(r.backs) +
                    " back), " + std::to_string(r.distinctScreens) + " screens visited (";
    const std::set<int> distinct(r.visits.begin(), r.visits.end());
    bool first = true;
    for (int v : distinct) {
        if (!first)
            s += ' ';
        first = false;
        s += std::to_string(v);
    }
    s += "; " + std::to_string(r.visits.empty() ? 0 : r.visits.size() - 1) + " screen changes), " +
         std::to_string(r.frames) + " frames";
    if (!r.views.empty()) {
        s += "\nmonkey: views met:";
        for (const std::string& v : r.views)
            s += " " + v;
    }
    return s;
}

}  // namespace lumo::host
