#pragma once
// Runs play scripts against a session: touches through the engine's dispatcher, game time in
// exact steps of 1/60 s, expectations read from the scene, the game's probes, the settings
// store and the host bridge.
//
// Exit codes: 0 every line passed, 1 the first line that failed (an expectation, a target
// that matches nothing, a file that cannot be written), 2 a malformed script. Messages go to
// the error stream as "FILE:LINE: COMMAND: what was found".

#include <filesystem>
#include <cstddef>
#include <iosfwd>
#include <string>

#include "host/common/PlayScript.h"

namespace lumo::host {

class Session;
class StrictAssets;

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitMalformed = 2 };

class ScriptRunner {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    // Malformed lines reported before the rest are only counted.
    static constexpr size_t kMalformedShown = 20;

    // baseDir: where relative shot and dump files go.
    ScriptRunner(Session& session, std::filesystem::path baseDir);

    // Stops at the first failed line unless keepGoing, which reports every failed line and
    // still returns 1 at the end (the demo uses it so that one missing button does not cost
    // the remaining screenshots).
    int run(const PlayScript& script, std::ostream& err, bool keepGoing = false);

    // With strict assets, a line during which a file or node could not be read fails,
    // naming it (a damaged package fails the run).
    void failOnAssetMisses(StrictAssets* assets) { assets_ = assets; }

    // One command; false and what was found in `message` when the line failed.
    bool execute(const Command& cmd, std::string& message);

    // Game time advanced so far, in steps.
    [[nodiscard]] long long steps() const { return steps_; }

private:
    void advance(long long n);
    bool resolve(const Target& t, engine::Vec2& at, std::string& message) const;
    bool touch(const Command& cmd, std::string& message);
    bool drag(const Command& cmd, std::string& message);
    bool hostReport(const Command& cmd);
    bool expect(const Command& cmd, std::string& message);
    std::filesystem::path outPath(const std::string& file) const;

    Session& session_;
    std::filesystem::path baseDir_;
    StrictAssets* assets_ = nullptr;
    long long steps_ = 0;
};

// Reads and runs a script file; 2 when it cannot be read.
int runScriptFile(Session& session, const std::filesystem::path& file, std::ostream& err,
                  StrictAssets* assets = nullptr);

// Whole steps of 1/60 s in `seconds`, rounded to the nearest.
long long stepsFor(double seconds);

}  // namespace lumo::host
