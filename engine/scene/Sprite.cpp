#include "engine/scene/Sprite.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite* Sprite::create() { return finishCreate(new (std::nothrow) Sprite()); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->setTexture(file);
    return s;
}

void Sprite::setTexture(const std::string& file) { textureName_ = file; }

}  // namespace engine
