/*
 * Puts a single picture in the middle of the window; the view runs no action and never removes
 * itself, so taking it away is up to the code that shows it.
 */
#include "screens/LoadingView.h"

#include "app/LumoScreenManager.h"
#include "app/RequiredAssets.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "screens/LogoViewAssets.h"

namespace lumo {

LoadingView* LoadingView::create() {
    return engine::finishCreate(new (std::nothrow) LoadingView());
}

void LoadingView::onRun() {
    setName("loading_view");
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    engine::Sprite* picture = requireSprite(assets::kLoadingPicture);
    if (!picture)
        return;  // an empty curtain: the change of screen still happens under it
    picture->setPosition(win.width / 2, win.height / 2);
    picture->setScale(LumoScreenManager::getScreenBigScale());
    addChild(picture);
}

}  // namespace lumo
