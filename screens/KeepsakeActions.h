#pragma once
// Small pieces the album, the trophy shelf and their pop-ups share: the turning light rays,
// the move-and-scale flights, and walking the named children of a layout.

#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

namespace lumo {

// The picture of card `id` (1 to 12); 0 is the back of a card not found yet.
std::string cardPicture(int id);

// Turns a node round for ever: to 180 degrees, on to 360, back to 0 at once; each half turn
// takes `halfTurnSeconds`.
engine::Action* spinForever(float halfTurnSeconds);

// A move to `to` (the node's parent space) and a uniform scaling to `scale`, together.
engine::FiniteTimeAction* moveAndScale(float seconds, const engine::Vec2& to, float scale);
engine::FiniteTimeAction* moveAndScale(float seconds, const engine::Vec2& to, float scaleX,
                                       float scaleY);

// Calls fn(child) for every direct child of `parent` named `name`, in child order. Null
// parent: nothing. The children must not be added or removed by fn.
template <class Fn>
void forEachChildNamed(engine::Node* parent, std::string_view name, Fn&& fn) {
    if (!parent)
        return;
    for (engine::Node* child : parent->getChildren()) {
        if (child->getName() == name)
            fn(child);
    }
}

// The first direct child named `name` for which pred(child) holds; null if none.
template <class Pred>
engine::Node* firstChildNamed(engine::Node* parent, std::string_view name, Pred&& pred) {
    if (!parent)
        return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (child->getName() == name && pred(child))
            return child;
    }
    return nullptr;
}

}  // namespace lumo
