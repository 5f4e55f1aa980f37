/*
 * Sets up the two-page category tray and turns a tap on a button into an open list. The button's
 * node name is the key: the parent DressUpView looks up the row with that name and opens its list.
 */
#include "scenes/dressup/DressUpToolView.h"

#include <string>

#include "app/LumoSoundManager.h"
#include "scenes/dressup/DressUpAssets.h"
#include "scenes/dressup/DressUpView.h"

namespace lumo {

DressUpToolView* DressUpToolView::create() {
    return finishPagedTray(new (std::nothrow) DressUpToolView(), TOOL_DROP_TYPE::Never);
}

void DressUpToolView::onRun() {
    loadToolLayout(std::string(assets::kDressTrayLayout), ALIGNTYPE::Bottom, SCALETYPE::FullX);
    addTap({.feedback = ToolTapFeedback::Raise, .action = [this](engine::Node* touched) {
                LumoSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
                auto* screen = dynamic_cast<DressUpView*>(getParent());
                if (!screen || !touched)
                    return;
                // A tapped node whose name is in no row still makes the click sound but opens
                // nothing.
                if (const WardrobeListRow* row = screen->rowOfButton(touched->getName()))
                    screen->onAddList(row->list);
            }});
    setMaxPage(kPages);
    onInitPage(false);
}

}  // namespace lumo
