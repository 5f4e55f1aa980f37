#pragma once
// A fresh director with an empty running scene of the given frame size, for benchmarks.

#include "engine/render/Compositor.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace bench {

// compositorThreads 0 leaves the painter as it is (no drawing unless one was installed).
inline engine::Scene* freshScene(engine::Size frame = engine::Size(768, 1024),
                                 int compositorThreads = 0) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->setFrameSize(frame);
    if (compositorThreads > 0)
        engine::Compositor::install(compositorThreads);
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    return scene;
}

}  // namespace bench
