#pragma once
// An off-screen target (RGBA, 8 bits per channel) that nodes are drawn into as they would
// appear in the window, and a node that shows the result through its display sprite.
//
//     rt->begin();
//     rt->visitNode(face);   // face and its subtree, at face's place in the window
//     rt->end();
//
// Window point (x, y) lands on target pixel (x, height - 1 - y) from the top: a target of
// the window's size holds exactly what the frame would show. The display sprite is a child
// at the node's origin, anchored at its centre by default; set its anchor, and this node's
// content size, position and scale, as with any node.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // Null for a size below 1 x 1.
    static RenderTexture* create(int width, int height);

    // Starts a pass keeping what the target holds; beginWithClear empties it first
    // (straight-alpha colour).
    void begin();
    void beginWithClear(Color4B color);
    void beginWithClear(float r, float g, float b, float a);
    // Empties the target outside a pass.
    void clear(Color4B color);
    // Draws node and its subtree with its world transform and displayed opacity and colour.
    // Only between begin and end; an invisible node draws nothing.
    void visitNode(Node* node);
    // Finishes the pass: the pixels are in the texture and the display sprite shows them.
    void end();
    [[nodiscard]] bool isDrawing() const { return renderer_ != nullptr; }

    [[nodiscard]] Sprite* getSprite() const { return sprite_; }
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    [[nodiscard]] int getPixelsWide() const;
    [[nodiscard]] int getPixelsHigh() const;

    // The pixels as a straight-alpha picture, rows from the top (autoreleased; retain to
    // keep it).
    [[nodiscard]] Image* newImage() const;
    // Writes the pixels as a PNG with alpha; false (with a log line) when it cannot.
    bool saveToFile(const std::string& path) const;

    [[nodiscard]] const char* typeName() const override { return "RenderTexture"; }

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

private:
    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr;  // child
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
