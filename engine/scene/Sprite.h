#pragma once
// A node that shows a picture. The picture is named by its file (resolved through the
// search paths) and drawn by the renderer; see engine/render for textures.

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);

    // Changes the picture; the content size follows the picture.
    virtual void setTexture(const std::string& file);
    [[nodiscard]] const std::string& getTextureName() const { return textureName_; }

    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

protected:
    Sprite();
    std::string textureName_;
};

}  // namespace engine
