#include "app/RequiredAssets.h"

#include <string>

#include "engine/scene/Sprite.h"

namespace lumo {

engine::Sprite* requireSprite(std::string_view file) {
    // The texture cache has reported a picture it cannot read.
    engine::Sprite* sprite = engine::Sprite::create(std::string(file));
    return sprite && sprite->getTexture() ? sprite : nullptr;
}

}  // namespace lumo
