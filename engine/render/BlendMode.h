#pragma once
// How a drawn picture combines with what is already in the target.

namespace engine {

enum class BlendMode {
    Normal,    // source over destination, premultiplied alpha
    Additive,  // destination plus source (glows, sparks); saturates at white
};

}  // namespace engine
