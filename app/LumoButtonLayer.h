#pragma once
// The top button bar, above the current screen. Closed, it shows the settings button in the
// top left corner with the collection button to its right and the map button below it, and
// a pulsing next button in the top right corner. The settings button fans out a panel: a
// row (close, home, collection) and a column (sound, save picture, common page, more games,
// map). The bar hides itself or single buttons by screen; the spa screens switch the next
// button on when their work is done.
//
// Positions of the panel's buttons are relative to the panel menu's origin, where the two
// settings buttons sit (window pixels, y up).

#include <memory>

#include "engine/input/Listeners.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace engine

namespace lumo {

class LumoButtonLayer : public engine::Layer {
public:
    // Seconds of the fan-out: each button moves and tilts, then straightens.
    static constexpr float kFanSeconds = 0.3f;
    static constexpr float kStraightenSeconds = 0.1f;
    // Design units between the top of the window and the buttons' row.
    static constexpr float kTopOffset = 160;

    static LumoButtonLayer* getInstance();
    static void destroyInstance();

    // Builds the bar; called once by getInstance.
    virtual void onRun();
    // Adapts the bar to LumoScreenManager's current screen, as its line of the screen table
    // says (hidden on the logo and home screens; the next button hidden on the map and the
    // show, the map button on the map); all of it shows on a value the table does not have.
    void changeScene();
    // Shows or hides the next button; showing it sparkles and chimes.
    void onNextVisible(bool show);

    // Tap handlers; the sender is the tapped button, or null for the bar's own calls.
    void onSetOn(engine::Ref* sender);
    void onSetOff(engine::Ref* sender);
    void onHome(engine::Ref* sender);
    void onMap(engine::Ref* sender);
    void onNext(engine::Ref* sender);
    void onLast(engine::Ref* sender);
    void onSave(engine::Ref* sender);
    void onCollect(engine::Ref* sender);
    void onCommon(engine::Ref* sender);
    void onMore(engine::Ref* sender);
    void onMusicOff(engine::Ref* sender);
    void onMusicOn(engine::Ref* sender);

    // Whether the panel is open: the settings-close button shows (from 0.3 s after opening
    // until 0.3 s after closing starts); a tap outside the buttons is claimed meanwhile.
    [[nodiscard]] bool isPanelOpen() const;

    // The card pop-up flies a won card onto the collect button.
    [[nodiscard]] engine::MenuItemImage* getCollectButton() const { return collect_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "LumoButtonLayer"; }

protected:
    LumoButtonLayer() = default;

private:
    // The closed or open panel: every button flies to its place for that state.
    void layOutPanel(bool open);
    // The press bounce on a button, replacing one still running.
    void pressFeedback(engine::MenuItemImage* button);
    // Closes the panel silently, changes to `scene` with the animated change, clicks.
    void goTo(int scene);
    // Shows the sound-is-on button exactly when sound is on, the other one otherwise.
    void showSoundButton();

    // Buttons: children of the two menus, owned by the node tree.
    engine::MenuItemImage* collect_ = nullptr;
    engine::MenuItemImage* setOn_ = nullptr;
    engine::MenuItemImage* setOff_ = nullptr;
    engine::MenuItemImage* home_ = nullptr;
    engine::MenuItemImage* musicOn_ = nullptr;   // shown while sound is on; taps switch off
    engine::MenuItemImage* musicOff_ = nullptr;  // shown while sound is off; taps switch on
    engine::MenuItemImage* next_ = nullptr;
    engine::MenuItemImage* save_ = nullptr;
    engine::MenuItemImage* more_ = nullptr;
    engine::MenuItemImage* common_ = nullptr;
    engine::MenuItemImage* map_ = nullptr;
    engine::Menu* panel_ = nullptr;  // child; holds every button but next
    float margin_ = 10.0f;           // gap between buttons, design units
};

}  // namespace lumo
