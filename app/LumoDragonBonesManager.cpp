/*
 * Turns a skeleton and atlas pair into a view that starts playing at once, then scales and places
 * it in the window. The manager fills a fresh view, uses the layout code for the scale alone, and
 * sets the position itself because an armature is placed by its centre, not its corner. A failed
 * load still returns a scaled and placed view, only an empty one.
 */
#include "app/LumoDragonBonesManager.h"

#include "app/LumoReaderManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/ArmatureDisplay.h"

namespace lumo {

DragonBonesView* DragonBonesView::create() {
    return engine::finishCreate(new (std::nothrow) DragonBonesView());
}

void DragonBonesView::addDragonBonesAnimate(const std::string& skeleton, const std::string& atlas) {
    engine::ArmatureDisplay* display = engine::ArmatureDisplay::createFromFiles(skeleton, atlas);
    if (!display) {
        engine::logError("skeleton", "cannot load animation " + skeleton + " / " + atlas);
        return;
    }
    display->setPosition(0, 0);
    display->playFirst();
    addChild(display);
    armature_ = display;
}

DragonBonesView* LumoDragonBonesManager::getActionNodeFromDragonBones(const std::string& skeleton,
                                                                      const std::string& atlas,
                                                                      ALIGNTYPE align,
                                                                      SCALETYPE scale) {
    DragonBonesView* view = DragonBonesView::create();
    if (!view)
        return nullptr;
    view->addDragonBonesAnimate(skeleton, atlas);
    // Scaled as a layout; placed by the armature's centre.
    LumoReaderManager::fit(view, ALIGNTYPE::None, scale, 768);
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    // Half the 1024 design height after scaling: at scale 1.5 it is 768, so in a window 2048 high
    // Top puts the centre at 1280.
    const float half = view->getScaleY() * 512;
    engine::Vec2 p(0, 0);
    if (align == ALIGNTYPE::Centre)
        p = {win.width / 2, win.height / 2};
    if (align == ALIGNTYPE::Top)
        p = {win.width / 2, win.height - half};
    if (align == ALIGNTYPE::Bottom)
        p = {win.width / 2, half};
    view->setPosition(p);
    return view;
}

}  // namespace lumo
