#pragma once
// The scene graph as text, after a first line "window WxH", one node a line in draw order,
// two spaces of indent per level:
//   Sprite "face" tag=3 pos=(384,512) size=200x240 visible=1 opacity=255
//       world=(284,392,200x240) scale=(1,1)
// (on one line). pos is in the parent's space and size the content size (engine units);
// world is the drawn box in window pixels, origin at the top left as in a screenshot
// (x,y,WxH, the bounding box through every ancestor's position, scale and rotation), and
// scale the product of the node's and its ancestors' scales. A label with text adds
// text=(x,y,WxH): where its text is drawn, in window pixels as world; a node that cuts its
// drawing to a rectangle (a scroll view to its view) adds clip=(x,y,WxH).

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace lumo::host {

// At the director's frame size.
std::string dumpScene(const engine::Node* root);
std::string dumpScene(const engine::Node* root, engine::Size frame);

}  // namespace lumo::host
