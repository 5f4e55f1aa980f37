#include "host/common/Session.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/bridge/Bridge.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/storage/sqlite/SqliteStore.h"
#include "host/common/FileOutput.h"
#include "host/common/GameLink.h"
#include "host/common/SceneDump.h"

namespace lumo::host {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTag = "host";

}  // namespace

Session::Session(SessionOptions options, std::unique_ptr<GameLink> game,
                 std::unique_ptr<engine::AudioBackend> audio)
    : options_(std::move(options)), game_(std::move(game)), audio_(std::move(audio)) {
    StandInHost::Options so;
    so.mode = options_.mode;
    so.cacheDir = options_.cacheDir;
    so.picturesDir = options_.picturesDir;
    so.openMailer = options_.openMailer;
    so.ads = options_.ads;
    standIn_ = std::make_unique<StandInHost>(so, *game_);
}

Session::~Session() {
    // Without a launch nothing was installed, and the process-wide services are left alone.
    if (!launched_)
        return;
    auto* director = engine::Director::getInstance();
    // The scene goes first, while the services it may call on its way out still exist.
    director->reset();
    director->setPainter(nullptr);
    // The pool is emptied on both sides of the game's shutdown: first of what the scene's teardown
    // left in it, then of what the shutdown itself added.
    engine::AutoreleasePool::getInstance().drain();
    // The game's singletons start over: a next session in this process is a new game.
    game_->shutdown();
    engine::AutoreleasePool::getInstance().drain();
    engine::Bridge::install(nullptr);  // drops the stand-in's methods before the stand-in
    engine::Audio::install(nullptr);
    // The SQLite store writes what is pending and closes its file when it is destroyed.
    engine::Settings::install(nullptr);
}

bool Session::launch(std::string& error) {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(options_.frame);
    // Set before the steps that can fail, so the destructor also undoes a launch that returned
    // false.
    launched_ = true;

    if (!options_.assets.empty()) {
        auto& files = engine::FileUtils::getInstance();
        files.reset();
        files.setAssetRoot(options_.assets.string());
    }

    if (options_.dataDir) {
        auto store = std::make_unique<engine::SqliteStore>();
        // The filter holds a bare pointer to the game. The destructor therefore replaces the store
        // while game_ still exists.
        store->setKeyFilter([game = game_.get()](std::string_view key) { return game->isStoredKey(key); });
        // With an error code this call does not throw; a folder that could not be made is left for
        // the open below to notice.
        std::error_code ec;
        fs::create_directories(*options_.dataDir, ec);
        // A data folder another game holds is the host's to tell (Session::store()).
        if (!store->open(options_.dataDir->string()) && !store->inUseElsewhere()) {
            engine::logWarn(kTag, "cannot open the progress file in " + shownPath(*options_.dataDir) +
                                      "; progress of this run will not be kept");
        }
        // Taken before the move empties the local pointer. The store is installed even when it did
        // not open, so a host can still ask it whether another game holds the folder.
        store_ = store.get();
        engine::Settings::install(std::move(store));
    } else {
        engine::Settings::install(nullptr);
    }

    // audio_ is empty from here on: a session can hand over its backend once.
    engine::Audio::install(std::move(audio_));

    auto bridge = std::make_unique<engine::RegistryBridge>();
    bridge_ = bridge.get();
    // Methods are registered before the bridge is installed, so no caller meets a bridge without
    // them.
    standIn_->registerMethods(*bridge_);
    engine::Bridge::install(std::move(bridge));

    std::unique_ptr<engine::FramePainter> made =
        options_.makePainter ? options_.makePainter() : nullptr;
    // Either the director paints on each tick, or it has no painter and shotPainter_ waits for
    // writeShot. A makePainter that returns null falls back to the compositor in both cases.
    if (options_.paintEveryFrame) {
        if (made)
            director->setPainter(std::move(made));
        else
            engine::Compositor::install(options_.compositorThreads);
    } else {
        director->setPainter(nullptr);
        shotPainter_ = made ? std::move(made)
                            : std::make_unique<engine::Compositor>(options_.compositorThreads);
    }

    // Started ahead of the game, so its touch listener and video clock are already there when the
    // first scene runs.
    standIn_->start();
    if (!game_->launch()) {
        error = "the game did not start";
        return false;
    }
    // A game can report success and still show nothing. The jump to options_.screen comes after
    // this check, so it happens with a scene running.
    if (!director->getRunningScene()) {
        error = "the game started no scene";
        return false;
    }
    if (options_.screen)
        game_->goToScreen(*options_.screen);
    return true;
}

void Session::step(float dt) {
    // The game goes first: a panel it asks for during the tick gets its first dt in the same step.
    engine::Director::getInstance()->tick(dt);
    standIn_->update(dt);
    // Told once a screen arrives (LUMO_LOG=debug): what the window tests wait for.
    const std::optional<int> screen = game_->currentScene();
    if (screen && screen != shownScreen_)
        engine::logDebug("host", "screen " + std::to_string(*screen));
    // Stored even when empty, so screens 3, none, 3 are logged as "screen 3" twice.
    shownScreen_ = screen;
}

void Session::pressBack() {
    // True means a panel was open, even one that refused to close, and the game then does not hear
    // of the key.
    if (standIn_->backKey())
        return;
    auto& d = engine::Director::getInstance()->getEventDispatcher();
    d.keyPressed(engine::KeyCode::Back);
    d.keyReleased(engine::KeyCode::Back);
}

bool Session::writeShot(const fs::path& file, std::string& error) {
    auto* director = engine::Director::getInstance();
    engine::FramePainter* painter = director->getPainter();
    if (!painter)
        painter = shotPainter_.get();
    if (!painter) {
        error = "there is no compositor";
        return false;
    }
    engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        error = "there is no running scene";
        return false;
    }
    // Painted afresh: touches since the last frame may have changed what is shown.
    painter->paint(scene, director->getFrameSize());
    const engine::Image* frame = painter->lastFrame();
    if (!frame || frame->isEmpty()) {
        error = "the compositor made no frame";
        return false;
    }
    const std::vector<uint8_t> png = frame->encodePNG();
    if (png.empty()) {
        error = "cannot encode the frame as PNG";
        return false;
    }
    return writeOutputFile(
        file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

bool Session::writeDump(const fs::path& file, std::string& error) {
    return writeOutputFile(file, dumpScene(engine::Director::getInstance()->getRunningScene()),
                           error);
}

}  // namespace lumo::host
