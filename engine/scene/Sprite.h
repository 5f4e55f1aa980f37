#pragma once
// A node that shows a picture: a texture, or a rectangle of one (atlases). The content size
// is the rectangle's size; the anchor defaults to the centre.
//
// Drawing honours the node's world transform (negative scale flips), its displayed opacity
// and colour (a multiplying tint, e.g. the grey 166,166,166 of a selected icon), and its
// blend mode.

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/BlendMode.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file resolved through the search paths. A file that cannot be loaded gives
    // an empty sprite (nothing drawn, content size 0) and one log line naming it.
    static Sprite* create(const std::string& file);
    // rect in texture pixels, origin at the picture's top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    // Changes the picture; the texture rectangle and content size follow the picture.
    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture* texture);
    // The file name given to setTexture(file) (empty for textures set directly).
    [[nodiscard]] const std::string& getTextureName() const { return textureName_; }
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    // Shows only this part of the texture (texture pixels, top-left origin); the content
    // size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return rect_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }
    void setBlendAdditive(bool on) { blend_ = on ? BlendMode::Additive : BlendMode::Normal; }

    // Mirrors the picture inside its content box (the node's transform is unchanged).
    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    [[nodiscard]] bool isFlippedX() const { return flipX_; }
    [[nodiscard]] bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

protected:
    Sprite();
    ~Sprite() override;

    std::string textureName_;
    RefPtr<Texture> texture_;
    Rect rect_;
    BlendMode blend_ = BlendMode::Normal;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
