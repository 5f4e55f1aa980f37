/*
 * Builds a panel around a fresh capture and turns presses on its buttons into calls to
 * LumoPrintScreenManager. onRun does the building and the capture, and must run before the view
 * joins the UI layer, which is one of the layers drawn. onEnter and onExit mirror each other, for
 * the effect layer and for the touch listener. A press picks the button and shrinks it; the
 * release restores its scale and then acts.
 */
#include "economy/PrintScreenView.h"

#include <string>

#include "app/LumoEffectLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "economy/LumoPrintScreenManager.h"
#include "economy/PrintScreenAssets.h"
#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace lumo {

PrintScreenView* PrintScreenView::create() {
    return engine::finishCreate(new (std::nothrow) PrintScreenView());
}

void PrintScreenView::onRun() {
    setName("printscreen");
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kCameraSound));
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    if (engine::Sprite* dim = engine::Sprite::create(std::string(assets::kPrintScreenBackdrop))) {
        dim->setScale(LumoScreenManager::getScreenBigScale680_1024());
        dim->setPosition(win.width / 2, win.height / 2);
        addChild(dim);
    }
    const std::string file(assets::kPrintScreenLayout);
    engine::Node* ui =
        LumoReaderManager::getNodeFromStudio680_1024(file, ALIGNTYPE::Centre, SCALETYPE::Full);
    // Without the layout the view ends up with the backdrop at most: no capture is made and the
    // button pointers stay null.
    if (!ui)
        return;
    setUINode(ui);
    addChild(ui);
    engine::Node* png = LumoReaderManager::findNode(ui, "png", file);
    engine::Node* core = LumoReaderManager::findNode(ui, "png/core", file);
    close_ = LumoReaderManager::findNode(ui, "close", file);
    email_ = LumoReaderManager::findNode(ui, "email", file);
    photo_ = LumoReaderManager::findNode(ui, "photo", file);

    // The picture is taken before the panel is on the UI layer, so the panel is not in it.
    engine::RenderTexture* shot = LumoPrintScreenManager::getInstance()->printScreen();
    if (png && shot) {
        const engine::Size frame = png->getContentSize();
        // A child's position is measured in its parent's own space, so half the frame's content
        // size is the frame's centre.
        shot->setPosition(frame.width / 2, frame.height / 2);
        png->addChild(shot);
        if (core) {
            const engine::Size area = core->getContentSize();
            // The picture is as large as the window, so this ratio shrinks it to the core area: a
            // core 400 wide at scale 1 in a window 1000 wide gives 0.4. The core's own scale is
            // multiplied in because the picture hangs on the frame, not on the core. Without a
            // core the picture keeps its scale.
            shot->setScale(area.width * core->getScaleX() / win.width,
                           area.height * core->getScaleY() / win.height);
        }
    }

    // The layout is stretched to the window; the round buttons keep their shape.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    // The axis that is stretched more is scaled back to match the other. With sx 1.0 and sy 1.25
    // the button gets a y scale of 0.8, and 1.25 * 0.8 = 1.0 equals sx. The value replaces the
    // button's scale on that axis, so this fits buttons laid out at scale 1.
    for (engine::Node* button : {close_, email_, photo_}) {
        if (!button)
            continue;
        if (sx < sy)
            button->setScaleY(sx / sy);
        else
            button->setScaleX(sy / sx);
    }
}

void PrintScreenView::onEnter() {
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->setVisible(false);
    touches_.listen(this, kTouchPriority);
    // Not the base view's scene-graph listener: the panel is asked before everything.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): its own listener replaces the base view's
    engine::Node::onEnter();
}

void PrintScreenView::onExit() {
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->setVisible(true);
    // Ends what onEnter started, so a panel that has left the scene takes no more touches.
    touches_.stop();
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): its own listener replaces the base view's
    engine::Node::onExit();
}

// Null stands for an unknown name as well as for a button that was not found.
engine::Node* PrintScreenView::getButton(std::string_view name) const {
    if (name == "close")
        return close_;
    if (name == "email")
        return email_;
    if (name == "photo")
        return photo_;
    return nullptr;
}

bool PrintScreenView::onTouchBegan(engine::Touch* touch, engine::Event*) {
    setClickNode(nullptr);
    for (engine::Node* button : {close_, email_, photo_}) {
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            // onRun may have given the button unequal scales, so both are saved and the press
            // multiplies them: 0.8 becomes 0.72.
            pressedScale_ = {button->getScaleX(), button->getScaleY()};
            button->setScale(pressedScale_.x * kPressScale, pressedScale_.y * kPressScale);
            break;
        }
    }
    return true;  // nothing under the panel gets the touch
}

void PrintScreenView::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::Node* clicked = getClickNode();
    setClickNode(nullptr);
    if (!clicked)
        return;
    // Restored before the action, because the panel stays open after e-mail and save and the
    // button must look normal again.
    clicked->setScale(pressedScale_.x, pressedScale_.y);
    if (clicked == email_) {
        LumoPrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (clicked == photo_) {
        LumoPrintScreenManager::getInstance()->savePrintScreen();
    } else if (clicked == close_) {
        engine::RefPtr<PrintScreenView> keep(this);  // alive until the handler returns
        if (LumoUiLayer* ui = LumoUiLayer::getInstance())
            ui->removeHideBannerUI(this);
    }
}

}  // namespace lumo
