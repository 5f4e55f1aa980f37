/*
 * Routes one touch at a time to the items among the menu's children. The listener lives from
 * onEnter to onExit; touchBegan picks the item, touchMoved toggles its pressed look, and
 * touchEnded or touchCancelled lets it go. These share selected_ and tracking_, which are cleared
 * before an item's call-back runs.
 */
#include "engine/ui/Menu.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return finishCreate(new (std::nothrow) Menu());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    if (!m)
        return nullptr;
    // Rising z puts later items above earlier ones, so where two overlap the later one gets the
    // touch.
    int z = 0;
    for (MenuItem* item : items)
        m->addChild(item, z++);  // null items are skipped by addChild
    return m;
}

Menu::~Menu() = default;

void Menu::onEnter() {
    Node::onEnter();
    if (touches_.isListening())
        return;
    touches_.listen(this, TouchTaker::kSceneGraph,
                    {[this](Touch* t, Event*) { return touchBegan(t); },
                     [this](Touch* t, Event*) { touchMoved(t); },
                     [this](Touch* t, Event*) { touchEnded(t); },
                     [this](Touch*, Event*) { touchCancelled(); }});
}

void Menu::onExit() {
    touches_.stop();
    // With the listener stopped, no end or cancel can arrive, so a pressed item is released here.
    touchCancelled();
    Node::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // selected_ is a plain pointer, so it is dropped before the base call can free the child.
    if (child && child == selected_) {
        selected_ = nullptr;
        tracking_ = false;
    }
    Node::removeChild(child, cleanup);
}

MenuItem* Menu::itemAt(Vec2 windowPoint) const {
    const Vec2 local = convertToNodeSpace(windowPoint);
    const auto& children = getChildren();
    // Topmost first: the reverse of draw order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        if (item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked.
    if (tracking_ || !enabled_ || !isVisibleOnStage())
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    selected_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_ || !selected_)
        return;
    // Compared with the topmost item, so a finger over another item covering the selected one
    // counts as off it.
    const bool over = itemAt(touch->getLocation()) == selected_;
    if (over && !selected_->isSelected()) {
        selected_->selected();
    } else if (!over && selected_->isSelected()) {
        selected_->unselected();
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_)
        return;
    // State is cleared first, so a call-back that takes the menu off the stage finds nothing left
    // to cancel in onExit.
    tracking_ = false;
    MenuItem* item = std::exchange(selected_, nullptr);
    if (!item)
        return;
    RefPtr<Menu> self(this);  // the call-back may remove the menu
    RefPtr<MenuItem> keep(item);
    const bool over = itemAt(touch->getLocation()) == item;
    item->unselected();
    if (over)
        item->activate();
}

void Menu::touchCancelled() {
    tracking_ = false;
    if (MenuItem* item = std::exchange(selected_, nullptr))
        item->unselected();
}

}  // namespace engine
