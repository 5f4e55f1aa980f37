/*
 * Stands in for the real game behind GameLink, so a session can launch it, send it touches and
 * keys and read its state back. launch() sets up one layer with its listeners, and build() fills
 * that layer again for each screen shown. A touch finds its button through hit() and acts through
 * press() when it is released, which changes the counters or calls the host over the bridge. The
 * probes read those same counters, and the public fields record the raw input for tests to check.
 * The random draw happens once per build(), so the number of screens built also decides where
 * later buttons land.
 */
#pragma once
// A tiny game for the host tests: numbered screens, each with a "next" button whose place is
// drawn with lrand48 (so a seed changes the run), a "coin" button that earns and stores a
// coin, and a back key that asks the host for its common page first and its exit prompt
// afterwards, as the real game does.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "engine/bridge/Bridge.h"
#include "engine/input/Listeners.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "host/common/GameLink.h"
#include "host/common/NodeQuery.h"

namespace lumo::host::testing {

class FakeGame : public GameLink {
public:
    // Without state the probes answer nullopt, as before the game's managers exist.
    explicit FakeGame(bool hasState = true) : hasState_(hasState) {}

    bool launch() override {
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        layer_ = engine::Layer::create();
        layer_->setName("ui");
        scene->addChild(layer_);

        auto touch = engine::TouchListener::create();
        touch->setSwallowTouches(true);
        // The touch is claimed only when it begins on a button; a miss is still counted in
        // touchesBegan, which gives tests the share of touches that hit.
        touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            pressed_ = hit(t->getLocation());
            ++touchesBegan;
            touchesOnButtons += pressed_ != nullptr;
            return pressed_ != nullptr;
        };
        touch->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            moves.push_back(t->getLocation());
        };
        touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            // A press needs the release to fall on the button where the touch began, so a drag off
            // it does nothing. The nodes are compared before press(), because "next" rebuilds the
            // layer and removes them.
            if (pressed_ && hit(t->getLocation()) == pressed_)
                press(pressed_->getName());
            pressed_ = nullptr;
        };
        director->getEventDispatcher().addListenerWithSceneGraphPriority(touch, layer_);

        auto keys = engine::KeyboardListener::create();
        keys->onKeyReleased = [this](engine::KeyCode k, engine::Event*) {
            if (k != engine::KeyCode::Back)
                return;
            // The counter is read before it goes up: press one calls showCommon, presses two and
            // later call showExit. It is not reset when the screen changes.
            engine::Bridge::get().callVoid(lumo::kHostHelperClass,
                                           backPresses_++ == 0 ? "showCommon" : "showExit");
        };
        director->getEventDispatcher().addListenerWithSceneGraphPriority(keys, layer_);
        build();
        return true;
    }
    void goToScreen(int screen) override {
        screen_ = screen;
        build();
    }
    void enterBackground() override {}
    void enterForeground() override {}
    void notifyVideoReady() override {
        // The flag changes on the main thread, where the probes' state lives, and not necessarily
        // before this call returns.
        engine::Director::getInstance()->performInMainThread([this] { ready_ = true; });
    }
    void notifyVideoClosed() override {
        engine::Director::getInstance()->performInMainThread([this] {
            ready_ = false;
            ++videosClosed;
        });
    }
    std::optional<int> currentScene() override {
        return hasState_ ? std::optional<int>(screen_) : std::nullopt;
    }
    std::optional<int> coins() override {
        return hasState_ ? std::optional<int>(coins_) : std::nullopt;
    }
    std::optional<std::string> data(std::string_view p) override {
        if (!hasState_)
            return std::nullopt;
        if (p == "CoinNum")
            return std::to_string(coins_);
        // The flag is given as text because every property goes through the same string probe; an
        // unknown name answers nullopt, which differs from "false".
        if (p == "RewardVideoSuccess")
            return ready_ ? "true" : "false";
        return std::nullopt;
    }

    std::vector<engine::Vec2> moves;  // window points of every move the game got
    int touchesBegan = 0, touchesOnButtons = 0;
    int videosClosed = 0;

private:
    engine::Node* button(const char* name, engine::Vec2 at) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        // The tag carries the screen number, so a query such as @next#4 matches only after screen
        // 4 has been built.
        n->setTag(screen_);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(at);
        n->setContentSize({120, 120});
        layer_->addChild(n);
        return n;
    }

    void build() {
        // Old buttons must go first, or hit() would still find those of the previous screen.
        layer_->removeAllChildren();
        // Five places, from 100 to 620 in steps of 130. A draw of 3 gives x = 490, so the 120-wide
        // button covers 430 to 550.
        const float x = 100.0f + static_cast<float>(lrand48() % 5) * 130.0f;
        button("next", {x, 800});
        button("coin", {384, 300});
        // Only even screens offer a video, so screen 1 has none and one tap on "next" brings it
        // up.
        if (screen_ % 2 == 0)
            button("video", {384, 500});
    }

    engine::Node* hit(engine::Vec2 at) {
        for (engine::Node* n : layer_->getChildren())
            if (n->isVisible() && windowBounds(n).containsPoint(at))
                return n;
        return nullptr;
    }

    void press(const std::string& name) {
        if (name == "next") {
            // Screens run 1 to 6 and wrap: 5 % 6 + 1 is 6, and 6 % 6 + 1 is 1.
            screen_ = screen_ % 6 + 1;
            build();
        } else if (name == "coin") {
            ++coins_;
            // Stores the new total, not the one coin earned.
            engine::Settings::get().setInteger("coin", coins_);
        } else if (name == "video") {
            engine::Bridge::get().callVoid(lumo::kHostHelperClass, "showRewardVideoJNI");
        }
    }

    bool hasState_;
    engine::Layer* layer_ = nullptr;  // kept by the scene
    engine::Node* pressed_ = nullptr;
    int screen_ = 1;
    int coins_ = 0;
    bool ready_ = false;
    int backPresses_ = 0;
};

}  // namespace lumo::host::testing
