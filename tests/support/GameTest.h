#pragma once
// Fixture for tests of the game: the engine fixture plus the recording audio backend, a
// registry bridge that answers every host method of the game (and records the calls), an
// in-memory settings store, and the app package's search folders when the package was
// built. TearDown takes the game back to a fresh launch, so singletons do not leak state
// (or Refs) from one test into the next.

#include <memory>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "app/GameViews.h"
#include "app/LumoMain.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/core/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Settings.h"
#include "support/EngineTest.h"

namespace testing_support {

// Every host method the game calls, "()V" unless named in kHostStringMethods.
inline const std::vector<std::string> kHostVoidMethods = {
    "showAdmobJNI",
    "hideAdmobJNI",
    "showChartBoostJNI",
    "showAdmobInterstitialAdJNI",
    "showRewardVideoJNI",
    "showExit",
    "showCommon",
    "onCommon",
    "onMore",
    "onYinSiZhengCe",
    "savePrintScreen",
    "sharePrintScreen",
    "sendEmailPrintScreen",
};

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto audio = std::make_unique<engine::RecordingAudio>();
        audio_ = audio.get();
        engine::Audio::install(std::move(audio));
        audio_->attachToDirector();
        auto bridge = std::make_unique<engine::RegistryBridge>();
        bridge_ = bridge.get();
        for (const auto& m : kHostVoidMethods)
            bridge_->addVoid(lumo::kHostHelperClass, m, [] {});
        bridge_->addString(lumo::kHostHelperClass, "getSDPictures",
                           [] { return std::string("/tmp/lumo-test-shot.png"); });
        engine::Bridge::install(std::move(bridge));
        auto store = std::make_unique<engine::MemoryStore>();
        store_ = store.get();
        engine::Settings::install(std::move(store));
        engine::FileUtils::getInstance().reset();
        engine::FileUtils::getInstance().setAssetRoot(std::string(LUMO_BINARY_DIR) + "/package");
        // The game's registration, as launching does: lock badges and video flows included.
        lumo::installGameViews();
    }

    void TearDown() override {
        lumo::LumoMain::shutdown();
        engine::FileUtils::getInstance().reset();
        audio_->detachFromDirector();
        engine::Audio::install(nullptr);
        engine::Bridge::install(nullptr);
        engine::Settings::install(nullptr);
        director()->reset();
        director()->purgeCachedData();
        engine::TextureCache::getInstance().removeAllTextures();
        EngineTest::TearDown();
    }

    // Launches the game as a host does: the layer stack, then the logo screen.
    void launch() { lumo::AppDelegate().applicationDidFinishLaunching(); }

    // Names of the host methods called so far, in order.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> names;
        for (const auto& c : bridge_->calls())
            names.push_back(c.method);
        return names;
    }

    engine::RecordingAudio* audio_ = nullptr;   // owned by engine::Audio
    engine::RegistryBridge* bridge_ = nullptr;  // owned by engine::Bridge
    engine::MemoryStore* store_ = nullptr;      // owned by engine::Settings
};

}  // namespace testing_support
