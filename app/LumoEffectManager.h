#pragma once
// Three small reusable animations: a squash, a press bounce with a follow-up action, and the
// sparkle with chime when an item is put on a character.

#include <functional>

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace lumo {

class LumoEffectManager {
public:
    static LumoEffectManager* getInstance();

    // Squashes the node to 0.8 of its width and springs back (0.4 s).
    void playFineToWide(engine::Node* node);
    // Grows the node to 1.2 of its scale and back (0.4 s); calls `callback`, if set, once
    // the bounce is over. Returns the bounce (run by the node), so that a caller can tag it
    // and stop it early; null for a null node.
    engine::Action* playBigToSmall(engine::Node* node, std::function<void()> callback = {});
    // A "sanhua" burst (1 to 3 at random) on the node and "lingling.mp3".
    void addDressUpPar(engine::Node* node);

private:
    LumoEffectManager() = default;
};

}  // namespace lumo
