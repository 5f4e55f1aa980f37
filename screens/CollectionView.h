#pragma once
// The card album: a modal panel over the current screen with the twelve cards, found ones
// with their picture and the others as a blank card. Tapping a found card zooms it to the
// middle over a dimmed page; any tap then sends it back. "close" closes the album.
//
// The zoom state lives in the node tree: a child "selectView" of the layout exists while a
// card is zoomed, with opacity 255 while it is out and 254 while it flies back.

#include "app/LumoBaseView.h"
#include "engine/input/TouchTaker.h"

namespace engine {
class Sprite;
}

namespace lumo {

class CollectionView : public LumoBaseView {
public:
    // Modal panels take touches before every screen, list and the effect layer.
    static constexpr int kTouchPriority = -3;
    static constexpr float kZoomSeconds = 0.5f;
    static constexpr float kZoomedScale = 0.6f;
    // Where a zoomed card and the dimming picture go, in the album layout's space.
    static constexpr engine::Vec2 kZoomedPlace{340, 440};
    static constexpr engine::Vec2 kDimPlace{340, 512};
    static constexpr const char* kSelectViewName = "selectView";
    static constexpr const char* kDimName = "huiceng";
    static constexpr unsigned char kReturningOpacity = 254;

    static CollectionView* create();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    // Always claims the touch: nothing below the album sees it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] const char* typeName() const override { return "CollectionView"; }

protected:
    CollectionView() = default;

private:
    void showCards();
    void zoomIn(engine::Sprite* card);
    void zoomOut(engine::Node* card, engine::Node* selectView);

    engine::TouchTaker touches_;  // modal: before the screens and the effect layer
};

}  // namespace lumo
