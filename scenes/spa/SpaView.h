#pragma once
// What the girl's and the prince's spa screens share, driven by the character's table
// (SpaCharacter, SpaKit.h): the room, the character as named picture layers raised on tall
// screens, the tray above them, the starting state of the layers, the blink and the
// held-shut eyes. MaskView and PrinceMaskView add what is their own.
//
// Layer opacities as on every spa screen (SpaLayers.h).

#include <initializer_list>
#include <string_view>

#include "app/LumoBaseView.h"
#include "scenes/spa/SpaKit.h"

namespace lumo {

class SpaToolView;

class SpaView : public LumoBaseView {
public:
    static constexpr float kTallScreenLift = 70.f;  // design units, on tall screens

    // The room, the character, the tray; the layers in their starting state; the blink.
    void onRun() override;
    // Starts the endless blink of the eyelids.
    void onEye();
    // Shuts (true) or opens (false) the eyes and keeps them so: the blink does not reopen
    // shut eyes.
    void onCloseEye(bool close);

    virtual bool getIsCloseEye() const { return isCloseEye_; }
    // The layer `name` of the character (a direct child of the layout's root); null if none.
    [[nodiscard]] engine::Node* getLayer(std::string_view name) const;
    [[nodiscard]] const SpaCharacter& getCharacter() const { return character_; }
    // The layers of the face are put on, not pressed.
    [[nodiscard]] bool showsPress(const engine::Node*) const override { return false; }

    [[nodiscard]] const char* typeName() const override { return "SpaView"; }

protected:
    explicit SpaView(const SpaCharacter& character) : character_(character) {}
    // The character's tray (autoreleased), made once the layers are in place.
    virtual SpaToolView* createTray() = 0;
    // A touch on the first of these layers that a tool has put on (opacity 255) becomes the
    // click node and is claimed; else nothing is, and the touch reaches the tray.
    bool claimPutOnLayer(std::initializer_list<std::string_view> names, engine::Touch* touch);

private:
    const SpaCharacter& character_;
    bool isCloseEye_ = false;
};

}  // namespace lumo
