#pragma once
// Small textures for drawing tests, their pixels given by a function.

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace testing_support {

// A texture whose pixels come from a function of (column, row from the top).
inline engine::Texture* makeTexture(int w, int h,
                                    const std::function<engine::Color4B(int, int)>& fn) {
    engine::RefPtr<engine::Image> img = engine::Image::createWithRGBA(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, fn(x, y));
    return engine::Texture::create(*img);
}

inline engine::Texture* solidTexture(int w, int h, engine::Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

}  // namespace testing_support
