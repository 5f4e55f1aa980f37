#pragma once
// The bottom layer of the stack. It draws nothing of its own (screens may put their
// background here) and owns the back key: the first press of a run asks the host for its
// "common" page, every later press for the exit prompt.

#include <memory>

#include "engine/input/Listeners.h"
#include "engine/scene/Layer.h"

namespace lumo {

class LumoBgLayer : public engine::Layer {
public:
    // Created on first use; null if it could not be made. Kept alive by the scene.
    static LumoBgLayer* getInstance();
    // Drops the singleton (tests and hosts that start over).
    static void destroyInstance();

    void onEnter() override;
    void onExit() override;
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

protected:
    LumoBgLayer() = default;

private:
    std::shared_ptr<engine::KeyboardListener> keys_;
};

}  // namespace lumo
