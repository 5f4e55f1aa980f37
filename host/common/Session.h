#pragma once
// One run of the game inside a host: the engine's process-wide services plugged in (the
// settings store, the audio backend, the host bridge with the stand-in host, the
// compositor), the frame size set, the game launched, and the few things every host does
// to it (a frame, the back key, screenshots, scene dumps).
//
// A session resets the director when it starts and puts the default services back when it
// ends; one session at a time per process.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Geometry.h"
#include "host/common/StandInHost.h"

namespace engine {
class Compositor;
class FramePainter;
class RegistryBridge;
class SqliteStore;
}  // namespace engine

namespace lumo::host {

class GameLink;

struct SessionOptions {
    HostMode mode = HostMode::Script;
    engine::Size frame{768, 1024};  // window pixels
    std::filesystem::path assets;   // the asset root; empty leaves the file search as it is
    // Progress is kept in a SQLite store in this folder; without one, in memory only.
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path cacheDir;
    std::filesystem::path picturesDir;
    bool openMailer = false;
    bool ads = false;  // the window shows the phone's ad placeholders
    // Composite every frame (window hosts, the monkey) or only for screenshots (scripts).
    bool paintEveryFrame = true;
    int compositorThreads = 1;
    // Makes the frame painter in place of the CPU compositor (the GPU renderer); unset: the
    // compositor.
    std::function<std::unique_ptr<engine::FramePainter>()> makePainter;
    // Straight to this screen once the game has started.
    std::optional<int> screen;
};

class Session {
public:
    // audio: the backend to install (null: silent).
    Session(SessionOptions options, std::unique_ptr<GameLink> game,
            std::unique_ptr<engine::AudioBackend> audio = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plugs in the services and launches the game. False (and a reason) when the game
    // would not start.
    bool launch(std::string& error);

    // One frame of dt seconds: the director's tick, then the stand-in's clocks.
    void step(float dt);
    // The back key as a player presses it: an open stand-in panel takes it first.
    void pressBack();

    // What the window shows now, as a PNG (missing folders are made).
    bool writeShot(const std::filesystem::path& file, std::string& error);
    // The running scene as text (see SceneDump.h).
    bool writeDump(const std::filesystem::path& file, std::string& error);

    [[nodiscard]] GameLink& game() { return *game_; }
    [[nodiscard]] StandInHost& standIn() { return *standIn_; }
    [[nodiscard]] engine::RegistryBridge& bridge() { return *bridge_; }
    [[nodiscard]] const SessionOptions& options() const { return options_; }
    // The SQLite store when progress is kept on disk; null otherwise.
    [[nodiscard]] engine::SqliteStore* store() const { return store_; }

private:
    SessionOptions options_;
    std::unique_ptr<GameLink> game_;
    std::unique_ptr<engine::AudioBackend> audio_;  // until launch installs it
    std::unique_ptr<StandInHost> standIn_;
    engine::RegistryBridge* bridge_ = nullptr;         // owned by engine::Bridge while installed
    engine::SqliteStore* store_ = nullptr;             // owned by engine::Settings while installed
    std::unique_ptr<engine::FramePainter> shotPainter_;  // when frames are not painted
    bool launched_ = false;
    std::optional<int> shownScreen_;  // the screen the last step ended on
};

}  // namespace lumo::host
