/*
 * Builds a list icon from sprites; its content size, set by the first picture or a background, is
 * what LumoListView sizes its cells from.
 */
#include "framework/LumoListIconView.h"

#include "locks/LumoLockManager.h"
#include "engine/scene/Sprite.h"

namespace lumo {

LumoListIconView* LumoListIconView::create() {
    return engine::finishCreate(new (std::nothrow) LumoListIconView());
}

void LumoListIconView::addFile(const std::string& file) {
    setFileName(file);
    engine::Sprite* picture = engine::Sprite::create(file);
    engine::Node* parent = getChildByName(kIconNode);
    // A first picture 100 wide makes the icon 128 wide; later ones leave the size alone.
    if (!parent) {
        parent = this;
        // LumoListView puts the icon at its cell's middle, so only a centre anchor centres it
        // there.
        setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture->setName(kIconNode);
        const engine::Size s = picture->getContentSize();
        setContentSize(engine::Size(s.width * kMargin, s.height * kMargin));
    }
    // Centred in this icon's box, in the frame of the picture's parent.
    const engine::Size box = getContentSize();
    picture->setPosition(box.width / 2, box.height / 2);
    parent->addChild(picture);
    LumoLockManager::getInstance()->addIconLock(this);
}

void LumoListIconView::addBgFile(const std::string& file) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Sprite* bg = engine::Sprite::create(file);
    setContentSize(bg->getContentSize());
    bg->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Tagged but not named kIconNode, so a following addFile still treats its picture as the first
    // and resizes the icon.
    addChild(bg, 0, kBgTag);
}

void LumoListIconView::onClickEffect(bool selected) {
    // With only a background there is no such child, and nothing is tinted.
    if (engine::Node* picture = getChildByName(kIconNode))
        picture->setColor(selected ? engine::Color3B::gray() : engine::Color3B::white());
}

}  // namespace lumo
