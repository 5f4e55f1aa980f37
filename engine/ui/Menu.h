#pragma once
// A node holding menu items and routing the touch to them: a one-by-one listener at
// scene-graph priority that claims (and swallows) a touch beginning on an enabled, visible
// item. The item shows its selected picture while the finger is on it; lifting the finger
// on the item it began on activates that item once. Sliding off unselects it (sliding
// back selects it again); lifting elsewhere, or a cancel, activates nothing.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/input/TouchTaker.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem;

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    [[nodiscard]] const char* typeName() const override { return "Menu"; }

protected:
    Menu() = default;
    ~Menu() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    // The topmost enabled, visible item under a window point.
    MenuItem* itemAt(Vec2 windowPoint) const;

    TouchTaker touches_;
    MenuItem* selected_ = nullptr;  // child; the item the touch began on
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
