#pragma once
// Runs play scripts against a session: touches through the engine's dispatcher, game time in
// exact steps of 1/60 s, expectations read from the scene, the game's probes, the settings
// store and the host bridge.
//
// Exit codes: 0 every line passed, 1 the first line that failed (an expectation, a target
// that matches nothing, a file that cannot be written; at the end of the run, an `expect
// hidden` or `expect count` whose path names a node or type never in the scene during the
// whole run), 2 a malformed script. Messages go to
// the error stream as "FILE:LINE: COMMAND: what was found".

#include <filesystem>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "host/common/NodeQuery.h"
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
    // An expectation that its path shows nowhere (expect hidden, expect count): when a name
    // or type of the path has not been in the scene so far, the line is checked again at the
    // end of the run.
    void askedAbsent(const Command& cmd);
    // Why the line could never fail: a name or type of its path never was in the scene
    // during the run; empty when each was.
    [[nodiscard]] std::string neverSeen(const Command& cmd) const;
    std::filesystem::path outPath(const std::string& file) const;

    Session& session_;
    std::filesystem::path baseDir_;
    StrictAssets* assets_ = nullptr;
    long long steps_ = 0;
    // The names and types the scene has held at the end of any step of the run, and at the
    // start of every line.
    SeenNames seen_;
    std::vector<const Command*> unseenSoFar_;  // lines of the script being run
};

// Reads and runs a script file; 2 when it cannot be read.
int runScriptFile(Session& session, const std::filesystem::path& file, std::ostream& err,
                  StrictAssets* assets = nullptr);

// Whole steps of 1/60 s in `seconds`, rounded to the nearest.
long long stepsFor(double seconds);

}  // namespace lumo::host
