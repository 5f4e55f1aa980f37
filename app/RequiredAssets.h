#pragma once
// Pictures a view cannot do without. A missing one is a packaging error: it is reported once
// (engine::reportMissingAsset: the log, and a failure in strict mode) and the caller gets
// null and leaves out what needed it. Layout nodes: LumoReaderManager::findNode.
//
//     engine::Sprite* logo = requireSprite(assets::kLogoPicture);
//     if (!logo) return;

#include <string_view>

namespace engine {
class Sprite;
}

namespace lumo {

// An autoreleased sprite showing the picture, or null when it cannot be read.
engine::Sprite* requireSprite(std::string_view file);

}  // namespace lumo
