#include "screens/LogoView.h"

#include <string>

#include "app/LumoScreenManager.h"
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
    engine::Sprite* logo = engine::Sprite::create(std::string(assets::kLogoPicture));
    logo->setName("logo");
    logo->setPosition(win.width / 2, win.height / 2);
    logo->setScale(LumoScreenManager::getScreenBigScale());
    addChild(logo);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kShowSeconds),
        engine::CallFunc::create(
            [] { LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, true); }),
    }));
}

}  // namespace lumo
