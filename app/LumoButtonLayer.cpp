/*
 * Runs the button bar: a settings button whose panel fans out and folds back, and a separate
 * pulsing next button. The instance is built once by onRun, and layOutPanel then animates both
 * directions of the fan. Scene buttons fold the panel, change the screen and only then click,
 * while the others act in place and bounce. Whether the panel counts as open is read from the
 * visibility of setOff_, which also decides whether the layer claims touches that miss the
 * buttons. After a screen change, changeScene sets which parts show from the current screen's
 * descriptor.
 */
#include "app/LumoButtonLayer.h"

#include <string>

#include "app/ButtonLayerAssets.h"
#include "app/GameViews.h"
#include "app/LayerSingleton.h"
#include "app/LumoEffectLayer.h"
#include "app/LumoEffectManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoSoundManager.h"
#include "app/LumoUiLayer.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace lumo {

namespace {

LayerSingleton<LumoButtonLayer> gButtons("LumoButtonLayer");

constexpr int kFeedbackTag = 0x4241;  // the press bounce of a button
constexpr float kNextPulseSeconds = 1.5f;
constexpr float kSettingsTurnSeconds = 0.15f;

void click() {
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kClickSound));
}

// One picture serves all three states of the item, and the small screen scale is the resting scale
// that pressFeedback returns to.
engine::MenuItemImage* button(std::string_view picture, engine::MenuItem::Callback handler) {
    const std::string file(picture);
    engine::MenuItemImage* item = engine::MenuItemImage::create(file, file, file, std::move(handler));
    item->setScale(LumoScreenManager::getScreenSmallScale());
    return item;
}

// Where a button of the panel goes, and what it shows, in the open or closed panel.
struct Slot {
    // Measured from the settings button, which sits at the panel's origin: {2, 0} is two spacings
    // to the right, {0, -3} three spacings below.
    engine::Vec2 target;  // in units of the spacing d
    // AtOnce shows the button before it flies, HiddenAtEnd hides it once it has landed, and
    // Unchanged leaves its visibility to others, as with the map button, which changeScene shows
    // or hides.
    enum class Shown { AtOnce, Unchanged, HiddenAtEnd } shown;
    float tilt;  // degrees of the tilt while it flies
};

}  // namespace

// The holder only runs init(), so onRun is called here, once, when the layer has just been made.
// The holder already has the instance by then, so a getInstance call made during onRun gets the
// same layer through peek.
LumoButtonLayer* LumoButtonLayer::getInstance() {
    if (LumoButtonLayer* existing = gButtons.peek())
        return existing;
    LumoButtonLayer* made = gButtons.get([] { return new (std::nothrow) LumoButtonLayer(); });
    if (made)
        made->onRun();
    return made;
}

void LumoButtonLayer::destroyInstance() {
    gButtons.reset();
}

void LumoButtonLayer::onRun() {
    using engine::Ref;
    collect_ = button(assets::kCollectButton, [this](Ref* s) { onCollect(s); });
    setOn_ = button(assets::kSetOnButton, [this](Ref* s) { onSetOn(s); });
    setOff_ = button(assets::kSetOffButton, [this](Ref* s) { onSetOff(s); });
    home_ = button(assets::kHomeButton, [this](Ref* s) { onHome(s); });
    // The picture shows the present state and the press reverses it, so the music-on button calls
    // onMusicOff and the music-off button calls onMusicOn.
    musicOn_ = button(assets::kMusicOnButton, [this](Ref* s) { onMusicOff(s); });
    musicOff_ = button(assets::kMusicOffButton, [this](Ref* s) { onMusicOn(s); });
    next_ = button(assets::kNextButton, [this](Ref* s) { onNext(s); });
    save_ = button(assets::kSaveButton, [this](Ref* s) { onSave(s); });
    more_ = button(assets::kMoreButton, [this](Ref* s) { onMore(s); });
    common_ = button(assets::kCommonButton, [this](Ref* s) { onCommon(s); });
    map_ = button(assets::kMapButton, [this](Ref* s) { onMap(s); });
    setOn_->setPosition(0, 0);
    setOff_->setPosition(0, 0);
    const std::pair<engine::MenuItemImage*, const char*> names[] = {
        {collect_, "mainbtn_collect"}, {setOn_, "mainbtn_set_on"}, {setOff_, "mainbtn_set_off"},
        {home_, "mainbtn_home"},       {musicOn_, "mainbtn_music_on"},
        {musicOff_, "mainbtn_music_off"}, {next_, "mainbtn_next"}, {save_, "mainbtn_save"},
        {more_, "mainbtn_more"},       {common_, "mainbtn_common"}, {map_, "mainbtn_map"},
    };
    for (auto [item, name] : names)
        item->setName(name);

    // The settings buttons come last, so they draw above the buttons gathered under them.
    panel_ = engine::Menu::create({home_, collect_, musicOn_, musicOff_, save_, common_, more_,
                                   map_, setOn_, setOff_});
    panel_->setName("mainbtn_panel");
    panel_->setPosition(0, 0);
    addChild(panel_);
    // The next button has its own menu at the layer's origin, so it is placed in layer coordinates
    // and moving the panel does not shift it.
    engine::Menu* nextMenu = engine::Menu::create({next_});
    nextMenu->setName("mainbtn_next_menu");
    nextMenu->setPosition(0, 0);
    addChild(nextMenu);

    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    const float rowY = win.height - kTopOffset * LumoScreenManager::getScreenBigScale();
    // Half the width plus the margin, both scaled, is the distance from the right edge. With a
    // width of 100, a margin of 10 and a scale of 0.5 that is (50 + 10) * 0.5 = 30.
    next_->setPosition(
        win.width - (next_->getContentSize().width / 2 + margin_) * next_->getScaleX(), rowY);
    // ScaleTo takes absolute scales, so the pulse is worked out from the button's resting scale:
    // at 0.5 it swings between 0.4 and 0.6, three seconds a cycle.
    const float s = next_->getScale();
    next_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kNextPulseSeconds, 0.8f * s),
        engine::ScaleTo::create(kNextPulseSeconds, 1.2f * s),
    })));
    panel_->setPosition((setOn_->getContentSize().width / 2 + margin_) * setOn_->getScaleX(), rowY);

    // Closed from the start: the bar may show at once (a host that starts on the map), and
    // an open-looking panel would take the first touches.
    setOff_->setVisible(false);
    // The null sender keeps this silent. setOff_ is hidden by hand first because the closing
    // animation hides it only after its 0.3 s turn, and until then isPanelOpen would report an
    // open panel.
    onSetOff(nullptr);
}

// Sends every panel button to its open or closed slot with one shared sequence: fly and tilt
// together, straighten, then hide if the slot says so. The targets are absolute, so a call made in
// the middle of a flight carries on from where the buttons are.
void LumoButtonLayer::layOutPanel(bool open) {
    using Shown = Slot::Shown;
    const bool soundOn = LumoSoundManager::getInstance()->isSoundOn();
    // Closed, collect and map stay out in the places nearest the settings button, {1, 0} and {0,
    // -1}, while the rest gather under it at {0, 0}. Opening moves those two outwards to make room
    // for the others.
    const std::pair<engine::MenuItemImage*, Slot> slots[] = {
        {home_, open ? Slot{{1, 0}, Shown::AtOnce, 60} : Slot{{0, 0}, Shown::HiddenAtEnd, 60}},
        {collect_, open ? Slot{{2, 0}, Shown::Unchanged, 60} : Slot{{1, 0}, Shown::Unchanged, 60}},
        {musicOn_, open ? Slot{{0, -1}, Shown::AtOnce, -60} : Slot{{0, 0}, Shown::HiddenAtEnd, -60}},
        {musicOff_, open ? Slot{{0, -1}, Shown::AtOnce, -60} : Slot{{0, 0}, Shown::HiddenAtEnd, -60}},
        {save_, open ? Slot{{0, -2}, Shown::AtOnce, -60} : Slot{{0, 0}, Shown::HiddenAtEnd, -60}},
        {common_, open ? Slot{{0, -3}, Shown::AtOnce, -60} : Slot{{0, 0}, Shown::HiddenAtEnd, -60}},
        {more_, open ? Slot{{0, -4}, Shown::AtOnce, -60} : Slot{{0, 0}, Shown::HiddenAtEnd, -60}},
        {map_, open ? Slot{{0, -5}, Shown::Unchanged, -60} : Slot{{0, -1}, Shown::Unchanged, -60}},
    };
    // One spacing is a settings button plus a margin at the small scale. With a width of 90, a
    // margin of 10 and a scale of 0.5, d is 50, so the open map button at {0, -5} lands at y =
    // -250.
    const float d =
        (setOn_->getContentSize().width + margin_) * LumoScreenManager::getScreenSmallScale();
    for (const auto& [item, slot] : slots) {
        // Also drops a Hide still waiting from an earlier close, which would otherwise make a
        // button vanish after the panel had been opened again.
        item->stopAllActions();
        if (slot.shown == Shown::AtOnce)
            item->setVisible(true);
        engine::ActionInterval* move =
            engine::MoveTo::create(kFanSeconds, engine::Vec2(slot.target.x * d, slot.target.y * d));
        // Opening overshoots the target and settles, closing draws back a little before it leaves.
        // The cast gives the two unrelated ease types a common base, which the conditional
        // operator needs.
        engine::ActionInterval* eased = open ? static_cast<engine::ActionInterval*>(
                                                   engine::EaseBackOut::create(move))
                                             : engine::EaseBackIn::create(move);
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::Spawn::create({eased, engine::RotateTo::create(kFanSeconds, slot.tilt)}),
            engine::RotateTo::create(kStraightenSeconds, 0),
        };
        // Hide goes last so that the button stays visible all the way in.
        if (slot.shown == Shown::HiddenAtEnd)
            steps.push_back(engine::Hide::create());
        item->runAction(engine::Sequence::create(steps));
    }
    // Of the two sound buttons only the one for the switch's state opens.
    if (open) {
        // This must follow the loop, which has just made both sound buttons visible.
        musicOn_->setVisible(soundOn);
        musicOff_->setVisible(!soundOn);
    }

    // One settings button turns and goes, the other comes when the fan is out.
    engine::MenuItemImage* leaving = open ? setOn_ : setOff_;
    engine::MenuItemImage* coming = open ? setOff_ : setOn_;
    leaving->runAction(engine::Sequence::create({
        engine::RotateTo::create(kSettingsTurnSeconds, 60),
        engine::RotateTo::create(kSettingsTurnSeconds, 0),
        engine::Hide::create(),
    }));
    coming->runAction(engine::Sequence::create({
        engine::DelayTime::create(kFanSeconds),
        engine::Show::create(),
    }));
}

void LumoButtonLayer::onSetOn(engine::Ref*) {
    layOutPanel(true);
    click();
}

// A null sender means the code, not a tap, is closing the panel, and no click is played.
void LumoButtonLayer::onSetOff(engine::Ref* sender) {
    layOutPanel(false);
    if (sender)
        click();
}

// Folds the panel with a null sender, so that a tap gives one click and not two.
void LumoButtonLayer::goTo(int scene) {
    onSetOff(nullptr);
    LumoScreenManager::getInstance()->changeScene(scene, true);
    // After the change, which stops every effect playing.
    click();
}

void LumoButtonLayer::onHome(engine::Ref*) {
    goTo(static_cast<int>(CURRENTSCENE::Home));
}

// Every step returns to the map: the next button never leads straight to another step.
void LumoButtonLayer::onMap(engine::Ref*) {
    goTo(static_cast<int>(CURRENTSCENE::Map));
}
void LumoButtonLayer::onNext(engine::Ref*) {
    goTo(static_cast<int>(CURRENTSCENE::Map));
}
// Leads to the map as well, since it hands straight over to onNext.
void LumoButtonLayer::onLast(engine::Ref* sender) {
    onNext(sender);
}

void LumoButtonLayer::onSave(engine::Ref*) {
    // The factory returns the panel unattached, so it shows only if the UI layer takes it here.
    // With no panel or no layer nothing opens, but the tap still clicks and bounces.
    if (engine::Node* panel = engine::ViewRegistry::make(views::kPrintScreenView)) {
        if (LumoUiLayer* ui = LumoUiLayer::getInstance())
            ui->addHideBannerUI(panel);
    }
    click();
    pressFeedback(save_);
}

void LumoButtonLayer::onCollect(engine::Ref*) {
    if (engine::Node* album = engine::ViewRegistry::make(views::kCollectionView)) {
        if (LumoUiLayer* ui = LumoUiLayer::getInstance())
            ui->addChild(album);
    }
    click();
    pressFeedback(collect_);
}

void LumoButtonLayer::onCommon(engine::Ref*) {
    LumoSDKManager::showCommon();
    click();
    pressFeedback(common_);
}

void LumoButtonLayer::onMore(engine::Ref*) {
    LumoSDKManager::onMore();
    click();
    pressFeedback(more_);
}

// Ends a bounce still running and restores the resting scale, so quick taps do not start from a
// half-finished size. The tag limits the stop to the bounce, leaving the button's other actions,
// such as a fan flight, running.
void LumoButtonLayer::pressFeedback(engine::MenuItemImage* button) {
    button->stopActionByTag(kFeedbackTag);
    button->setScale(LumoScreenManager::getScreenSmallScale());
    if (engine::Action* bounce = LumoEffectManager::getInstance()->playBigToSmall(button))
        bounce->setTag(kFeedbackTag);
}

// The click comes first: switching off cuts it at once with every other effect, and
// switching on makes none, as sound is still off when it is asked for.
void LumoButtonLayer::onMusicOff(engine::Ref*) {
    click();
    LumoSoundManager::getInstance()->onStopSound();
    showSoundButton();
}

void LumoButtonLayer::onMusicOn(engine::Ref*) {
    click();
    LumoSoundManager::getInstance()->onPlaySound();
    showSoundButton();
}

// Asks the sound manager for the state instead of assuming the switch worked, and keeps exactly
// one of the two buttons visible.
void LumoButtonLayer::showSoundButton() {
    musicOn_->setVisible(LumoSoundManager::getInstance()->isSoundOn());
    musicOff_->setVisible(!musicOn_->isVisible());
}

// Reads the screen manager's current scene, so it must be called after that has been updated. A
// scene without a descriptor gets the default BarButtons. It does not fold the panel; goTo does
// that before the change.
void LumoButtonLayer::changeScene() {
    LumoScreenManager* screens = LumoScreenManager::getInstance();
    const ScreenDescriptor* screen = screens->findScreen(screens->getCurrentScene());
    const BarButtons show = screen ? screen->bar : BarButtons{};
    setVisible(show.bar);
    next_->setVisible(show.next);
    map_->setVisible(show.map);
}

// Showing the button here adds particles and a sound on every call, even if it was already
// visible. Hiding it is silent, and changeScene sets the same visibility without either effect.
void LumoButtonLayer::onNextVisible(bool show) {
    next_->setVisible(show);
    if (!show)
        return;
    if (LumoEffectLayer* effects = LumoEffectLayer::getInstance())
        effects->addParticle(std::string(assets::kNextShownParticle), next_);
    LumoSoundManager::getInstance()->onPlayEffect(std::string(assets::kNextShownSound));
}

// No separate flag is kept: setOff_ appears only when the fan is out, so the answer is still false
// while the panel opens, and stays true for the first 0.3 s of closing. The null test covers a
// layer whose buttons are not built yet.
bool LumoButtonLayer::isPanelOpen() const {
    return setOff_ && setOff_->isVisible();
}

void LumoButtonLayer::onEnter() {
    listenForTouches();
    Layer::onEnter();
}

void LumoButtonLayer::onExit() {
    stopTouches();
    Layer::onExit();
}

// The menus, being children, see a touch first; what reaches here missed every button. A
// hidden bar takes nothing, even with its panel still closing.
bool LumoButtonLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what brings its end to onTouchEnded, so a tap beside the open panel
    // folds it.
    return isPanelOpen() && isVisibleOnStage();
}

void LumoButtonLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    onSetOff(nullptr);
}

}  // namespace lumo
