#include "engine/ui/MenuItem.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The call-back may remove the item (a screen change): keep both alive meanwhile.
    RefPtr<MenuItem> self(this);
    // A copy is called, since the call-back may itself use setCallback and so destroy the function
    // being run.
    Callback cb = callback_;
    cb(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    auto* item = finishCreate(new (std::nothrow) MenuItemImage());
    if (!item)
        return nullptr;
    item->setNormalImage(Sprite::create(normal));
    // An empty name leaves the slot null, which updateImages takes as "show the normal picture".
    if (!selected.empty())
        item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty())
        item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(cb));
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback cb) {
    return create(normal, selected, "", std::move(cb));
}

void MenuItemImage::replace(Sprite*& slot, Sprite* s) {
    // Setting the same sprite again must not remove it, as that could free it before it is added
    // back.
    if (slot == s)
        return;
    if (slot)
        removeChild(slot, true);
    slot = s;
    if (s) {
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(0, 0);
        addChild(s);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* s) {
    replace(normal_, s);
    // Only the normal picture sets the size, so the touch box stays the same whichever picture
    // shows.
    setContentSize(s ? s->getContentSize() : Size());
}
void MenuItemImage::setSelectedImage(Sprite* s) {
    replace(selectedImage_, s);
}
void MenuItemImage::setDisabledImage(Sprite* s) {
    replace(disabled_, s);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

void MenuItemImage::updateImages() {
    // Exactly one picture shows: disabled, else selected while pressed, else normal.
    Sprite* show = normal_;
    if (!isEnabled() && disabled_) {
        show = disabled_;
    } else if (isEnabled() && isSelected() && selectedImage_) {
        show = selectedImage_;
    }
    // While pressed the picture is squashed a little about the item's centre and darkened,
    // so every button answers the finger; the item's own scale is left to its actions.
    const bool pressed = isEnabled() && isSelected();
    const Size size = getContentSize();
    for (Sprite* s : {normal_, selectedImage_, disabled_}) {
        if (!s)
            continue;
        s->setVisible(s == show);
        s->setScale(pressed ? kPressScale : 1.0f);
        s->setPosition(pressed ? Vec2(size.width, size.height) * ((1.0f - kPressScale) / 2)
                               : Vec2(0, 0));
        s->setColor(pressed ? kPressTint : Color3B{255, 255, 255});
    }
}

}  // namespace engine
