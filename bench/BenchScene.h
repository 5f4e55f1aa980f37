#pragma once
// A fresh director with an empty running scene of the given frame size, for benchmarks.

#include <filesystem>
#include <string_view>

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

// The app package of this build tree (<build>/bench/lumo-bench -> <build>/package), when it
// holds `marker`; empty otherwise.
inline std::filesystem::path packageDir(std::string_view marker) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    const auto dir = exe.parent_path().parent_path() / "package";
    return std::filesystem::exists(dir / marker, ec) ? dir : std::filesystem::path();
}

}  // namespace bench
