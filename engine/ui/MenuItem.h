#pragma once
// Items of a Menu: a node that can be selected (pressed), enabled or not, and activated
// (tapped), which calls its call-back with the item as sender. MenuItemImage shows a
// normal, a selected and a disabled picture; a missing selected or disabled picture falls
// back to the normal one. While selected its picture is also squashed and darkened a
// little (the press state), and restored when the finger lifts, slides off or is cancelled.

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Calls the call-back once if the item is enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    [[nodiscard]] bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    // The item's box in its parent's space.
    [[nodiscard]] Rect rect() const { return getBoundingBox(); }

    [[nodiscard]] const char* typeName() const override { return "MenuItem"; }

protected:
    MenuItem();

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemImage : public MenuItem {
public:
    // The look while the finger is on the item: its picture at this share of its size,
    // about the item's centre, and tinted this colour.
    static constexpr float kPressScale = 0.9f;
    static constexpr Color3B kPressTint{205, 205, 205};

    // Picture files through the search paths; empty names mean "use the normal picture".
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback cb = {});
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback cb);

    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    [[nodiscard]] Sprite* getNormalImage() const { return normal_; }
    [[nodiscard]] Sprite* getSelectedImage() const { return selectedImage_; }
    [[nodiscard]] Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

    [[nodiscard]] const char* typeName() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;

private:
    void replace(Sprite*& slot, Sprite* s);
    void updateImages();

    Sprite* normal_ = nullptr;  // children
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace engine
