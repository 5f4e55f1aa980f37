#pragma once
// Fixture for the coin games: the game launched headless (layers, the recording audio, the
// in-memory store), lrand48 seeded, and helpers to start a game as the selection panel does,
// to tap nodes and to find the game's overlays.

#include <cstdlib>
#include <string>

#include "app/LumoButtonLayer.h"
#include "app/LumoUiLayer.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "minigames/CoinGameView.h"
#include "state/LumoData.h"
#include "support/GameTest.h"

namespace testing_support {

class MiniGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        srand48(7);
        launch();
        advance(2.5);  // the logo, then the home screen with the banner
        // Games start from the map, where the button bar shows.
        lumo::LumoButtonLayer::getInstance()->setVisible(true);
    }

    // Adds the game as the selection panel does: through the banner-hiding add.
    template <class View>
    View* start(View* game) {
        lumo::LumoUiLayer::getInstance()->addHideBannerUI(game);
        return game;
    }

    engine::EventDispatcher& input() { return director()->getEventDispatcher(); }
    void tap(engine::Vec2 p) {
        input().touchBegan(p);
        input().touchEnded(p);
    }
    // The centre of a node's box, in window pixels.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }

    // The overlay of type T on the game, or null.
    template <class T>
    static T* overlay(engine::Node* game) {
        for (engine::Node* c : game->getChildren()) {
            if (auto* o = dynamic_cast<T*>(c))
                return o;
        }
        return nullptr;
    }
    // A named node anywhere below `root`, or null.
    static engine::Node* find(engine::Node* root, const std::string& name) {
        if (!root)
            return nullptr;
        for (engine::Node* c : root->getChildren()) {
            if (c->getName() == name)
                return c;
            if (engine::Node* inner = find(c, name))
                return inner;
        }
        return nullptr;
    }

    static int coins() { return lumo::LumoData::getInstance()->getCoinNum(); }
    int storedCoins() const { return store_->getInteger("coin"); }
    static bool barVisible() { return lumo::LumoButtonLayer::getInstance()->isVisible(); }
    static size_t uiChildren() { return lumo::LumoUiLayer::getInstance()->getChildrenCount(); }
};

}  // namespace testing_support
