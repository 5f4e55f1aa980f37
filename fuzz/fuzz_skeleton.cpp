// Fuzzes the DragonBones skeleton and atlas readers and samples what they accept.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

// Both readers get the same raw bytes, and only an accepted skeleton goes on to be sampled.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::SkeletonReader::parseAtlas(text, "fuzz_tex.json");
    auto ske = engine::SkeletonReader::parseSkeleton(text, "fuzz_ske.json");
    if (!ske)
        return 0;
    // The pose is shared by every sample, so each call starts from what an earlier armature or
    // animation left in it.
    engine::ArmaturePose pose;
    for (const auto& arm : ske->armatures) {
        engine::sampleArmature(arm, nullptr, 0, pose);
        for (const auto& anim : arm.animations) {
            // A duration of 10 gives 0, 0.5, 5, 10 and 13: start, fraction, middle, exact end and
            // beyond.
            for (float f : {0.f, 0.5f, anim.duration / 2, anim.duration, anim.duration + 3})
                engine::sampleArmature(arm, &anim, f, pose);
        }
    }
    return 0;
}
