/*
 * Shows the logo in the middle of the window while a timer on the view itself counts down to the
 * change to the home screen.
 */
#include "screens/LogoView.h"

#include "app/LumoScreenManager.h"
#include "app/RequiredAssets.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/LogoViewAssets.h"

namespace lumo {

LogoView* LogoView::create() {
    return engine::finishCreate(new (std::nothrow) LogoView());
}

void LogoView::onRun() {
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    if (engine::Sprite* logo = requireSprite(assets::kLogoPicture)) {
        logo->setName("logo");
        // Half the frame size is the centre: a frame of 1080 by 1920 gives (540, 960).
        logo->setPosition(win.width / 2, win.height / 2);
        // The sprite is scaled and not the view, so the position above stays in window units.
        logo->setScale(LumoScreenManager::getScreenBigScale());
        addChild(logo);
    }
    // Without its picture the logo still leads on to the home screen.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create(
            [] { LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true); }),
    }));
}

}  // namespace lumo
