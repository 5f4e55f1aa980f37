#pragma once
// Puts changed canvas pixels into the texture that shows the canvas: only the given
// rectangle of rows and columns is converted (straight RGBA to the texture's
// premultiplied pixels), and the texture's cached pictures are let go.

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace lumo {

// Picture rows firstRow..lastRow and columns firstCol..lastCol, inclusive, clipped to the
// picture. The texture must have the picture's size.
void uploadCanvasRect(engine::Texture& texture, const engine::Image& canvas, int firstRow,
                      int lastRow, int firstCol, int lastCol);

}  // namespace lumo
