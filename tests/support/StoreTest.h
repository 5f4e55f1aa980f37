#pragma once
// Fixture for tests of the item locks and the store: the game launched, helpers to make
// list icons and tool nodes, to find the dialogs on the UI layer and press their buttons.

#include <string>

#include "app/LumoUiLayer.h"
#include "economy/StoreDialogs.h"
#include "framework/LumoListIconView.h"
#include "state/LumoData.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace testing_support {

class StoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
        holder_ = engine::Node::create();
        director()->getRunningScene()->addChild(holder_);
    }

    // A list icon on stage, badged if the lock table has it.
    lumo::LumoListIconView* addIcon(const std::string& name, int num) {
        lumo::LumoListIconView* icon = lumo::LumoListIconView::create();
        icon->setIconName(name);
        icon->setIconNum(num);
        icon->addFile("clear.png");
        icon->setPosition(300, 500);
        holder_->addChild(icon);
        return icon;
    }

    // The first dialog of type T on the UI layer, or null.
    template <class T>
    T* dialog() const {
        for (engine::Node* n : lumo::LumoUiLayer::getInstance()->getChildren()) {
            if (auto* d = dynamic_cast<T*>(n))
                return d;
        }
        return nullptr;
    }
    size_t uiCount() const { return lumo::LumoUiLayer::getInstance()->getChildrenCount(); }

    // Taps the named button of the dialog of type T; false when there is none.
    template <class T>
    bool press(const char* button) {
        T* d = dialog<T>();
        if (!d || !d->getButton(button))
            return false;
        tap(d->getButton(button));
        return true;
    }

    void setCoins(int n) { lumo::LumoData::getInstance()->setCoinNum(n); }
    int coins() const { return lumo::LumoData::getInstance()->getCoinNum(); }

    engine::Node* holder_ = nullptr;  // stands in for a screen
};

}  // namespace testing_support
