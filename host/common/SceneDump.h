#pragma once
// The scene graph as text, one node a line in draw order, two spaces of indent per level:
//   Sprite "face" tag=3 pos=(384,512) size=200x240 visible=1 opacity=255
// Positions are in the parent's space, sizes are content sizes (engine units).

#include <string>

namespace engine {
class Node;
}

namespace lumo::host {

std::string dumpScene(const engine::Node* root);

}  // namespace lumo::host
