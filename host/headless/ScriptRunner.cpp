/*
 * Plays a parsed script against a Session, one command after another in script order, and turns
 * the outcome into an exit code. The run loop hands each command to a dispatcher that steps
 * frames, sends touches, writes a picture or dump, or checks an expectation; a false result comes
 * with a message, printed beside the script line. Stepping the session happens in one place here,
 * which also records what the scene holds after each frame. That record outlives the single
 * command: after the last one it decides whether names that were expected to be absent had ever
 * existed.
 */
#include "host/headless/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/GameEntry.h"
#include "engine/bridge/RegistryBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "host/common/PlayScriptFile.h"
#include "host/common/FileOutput.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "host/common/GameLink.h"
#include "host/common/NodeQuery.h"
#include "host/common/Session.h"
#include "host/headless/StrictAssets.h"

namespace lumo::host {
namespace fs = std::filesystem;

namespace {
long long countShown(const std::vector<engine::Node*>& nodes) {
    return std::count_if(nodes.begin(), nodes.end(), [](engine::Node* n) { return isShown(n); });
}
}  // namespace

// Rounds to the nearest whole frame, so 0.5 s gives 30 steps and 0.01 s (0.6 of a frame) gives 1,
// while 0.005 s (0.3) gives 0. Callers must therefore cope with zero.
long long stepsFor(double seconds) {
    return std::llround(seconds * 60.0);
}

ScriptRunner::ScriptRunner(Session& session, fs::path baseDir)
    : session_(session), baseDir_(std::move(baseDir)) {}

// The scene is noted after every single step, so a node that lives for just one frame still counts
// as seen. With n at zero or below nothing runs.
void ScriptRunner::advance(long long n) {
    for (long long i = 0; i < n; ++i) {
        session_.step(kStep);
        ++steps_;
        seen_.note(engine::Director::getInstance()->getRunningScene());
    }
}

// With a base of /tmp/run, "a/b.png" becomes /tmp/run/a/b.png. An absolute name, or any name when
// the base is empty, is used as written.
fs::path ScriptRunner::outPath(const std::string& file) const {
    fs::path p(file);
    return p.is_absolute() || baseDir_.empty() ? p : baseDir_ / p;
}

// A script with any malformed line is refused before its first command runs. Otherwise the first
// failing line ends the run, unless keepGoing is set; then later lines still run and the result
// stays failed.
int ScriptRunner::run(const PlayScript& script, std::ostream& err, bool keepGoing) {
    // The list holds pointers into the script of an earlier run, which may be gone by now.
    unseenSoFar_.clear();
    if (!script.ok()) {
        // A file of binary garbage is thousands of malformed lines: the first few say enough.
        size_t shown = 0;
        for (const auto& e : script.errors) {
            // With a limit of 3 and 10 errors, three are printed here and the summary below
            // reports 7 more.
            if (++shown > kMalformedShown)
                break;
            err << (e.file.empty() ? script.name : e.file) << ":" << e.line
                << ": malformed: " << e.message << "\n";
        }
        if (script.errors.size() > kMalformedShown)
            err << script.name << ": " << script.errors.size() - kMalformedShown
                << " more malformed lines\n";
        return kExitMalformed;
    }
    int result = kExitOk;
    for (const Command& cmd : script.commands) {
        std::string message;
        bool ok = execute(cmd, message);
        if (assets_) {
            // A file missed while the command ran fails its line even if the command itself
            // succeeded. When both went wrong, the two reasons are joined so that neither is lost.
            if (const std::string missed = assets_->takeNew(); !missed.empty()) {
                message = ok ? "cannot read " + missed : message + "; cannot read " + missed;
                ok = false;
            }
        }
        if (!ok) {
            err << (cmd.file.empty() ? script.name : cmd.file) << ":" << cmd.line << ": "
                << excerpt(cmd.source) << ": " << message << "\n";
            // Returning here also skips the check for never-seen names below: a run cut short
            // cannot tell whether they would have come later.
            if (!keepGoing)
                return kExitFailed;
            result = kExitFailed;
        }
    }
    // A name a line asked about may come later in the run (a dialog not open yet); one that
    // never came at all is taken for a misspelling, and the line fails at the end.
    for (const Command* cmd : unseenSoFar_) {
        if (const std::string message = neverSeen(*cmd); !message.empty()) {
            err << script.name << ":" << cmd->line << ": " << excerpt(cmd->source) << ": "
                << message << "\n";
            result = kExitFailed;
        }
    }
    return result;
}

// The target is looked up in the scene as it is now, so the same target may give another point on
// a later line. The point in `at` is meaningful only when this returns true.
bool ScriptRunner::resolve(const Target& t, engine::Vec2& at, std::string& message) const {
    auto* director = engine::Director::getInstance();
    const Resolved r = resolveTarget(t, director->getRunningScene(), director->getFrameSize());
    if (!r.ok)
        message = r.error;
    at = r.window;
    return r.ok;
}

// No frame is stepped here: a tap begins and ends at one point between two frames, and a held
// touch lasts as long as the waits between its down and up lines.
bool ScriptRunner::touch(const Command& cmd, std::string& message) {
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    engine::Vec2 at;
    if (!resolve(cmd.target, at, message))
        return false;
    // A tap takes both this branch and the last one; down, move and up take one each.
    if (cmd.op == Op::Tap || cmd.op == Op::Down)
        input.touchBegan(at);
    if (cmd.op == Op::Move)
        input.touchMoved(at);
    if (cmd.op == Op::Tap || cmd.op == Op::Up)
        input.touchEnded(at);
    return true;
}

bool ScriptRunner::drag(const Command& cmd, std::string& message) {
    auto& input = engine::Director::getInstance()->getEventDispatcher();
    // Both ends are found before the finger moves: the path is a straight line even when
    // the dragged node follows the finger.
    engine::Vec2 from, to;
    if (!resolve(cmd.target, from, message) || !resolve(cmd.target2, to, message))
        return false;
    const long long n = stepsFor(cmd.seconds);
    input.touchBegan(from);
    // A drag of 0.05 s has 3 steps and moves to 1/3, 2/3 and the whole of the way, so its last
    // move lands on the end point. Stepping first gives the game a frame with the finger down
    // before it moves.
    for (long long i = 1; i <= n; ++i) {
        advance(1);
        const float f = static_cast<float>(i) / static_cast<float>(n);
        input.touchMoved(from + (to - from) * f);
    }
    // With zero steps the loop sends no move and never divides by n; this one move keeps the drag
    // from turning into a tap at the start point.
    if (n == 0)
        input.touchMoved(to);
    input.touchEnded(to);
    return true;
}

bool ScriptRunner::hostReport(const Command& cmd) {
    if (cmd.op == Op::HostVideoReady) {
        session_.standIn().reportVideoReady();
    } else {
        session_.standIn().reportVideoClosed();
    }
    // The game hears host reports at the start of a frame, as on the phone: run it.
    advance(1);
    return true;
}

// Checks that a missing node would satisfy come through here. An unknown name is not an error yet:
// the command is kept for a second look at the end of the run. The stored address stays valid
// because the commands belong to the script, which outlives the loop.
void ScriptRunner::askedAbsent(const Command& cmd) {
    seen_.note(engine::Director::getInstance()->getRunningScene());
    if (!seen_.unseen(cmd.target.path).empty())
        unseenSoFar_.push_back(&cmd);
}

std::string ScriptRunner::neverSeen(const Command& cmd) const {
    const std::string missing = seen_.unseen(cmd.target.path);
    if (missing.empty())
        return {};
    // Nothing by that name was ever in the scene: the line could pass whatever the game did.
    return "'" + missing + "' never appeared in the scene during the run (misspelt?)";
}

// Each case returns true on a match; otherwise it fills in what was found instead. The `||` form
// builds that text only when the comparison fails.
bool ScriptRunner::expect(const Command& cmd, std::string& message) {
    auto* director = engine::Director::getInstance();
    auto mismatch = [&](const std::string& found) {
        message = "found " + found;
        return false;
    };
    switch (cmd.op) {
        case Op::ExpectScene:
        case Op::ExpectCoins: {
            auto v = cmd.op == Op::ExpectScene ? session_.game().currentScene()
                                               : session_.game().coins();
            // Without a game state there is no value to compare, so the line fails whatever number
            // it expects.
            if (!v) {
                message = "no game state";
                return false;
            }
            return *v == cmd.number || mismatch(std::to_string(*v));
        }
        case Op::ExpectVisible:
        case Op::ExpectHidden: {
            if (cmd.op == Op::ExpectHidden)
                askedAbsent(cmd);
            const auto nodes = findNodes(director->getRunningScene(), cmd.target.path);
            const long long shown = countShown(nodes);
            if (cmd.op == Op::ExpectVisible) {
                // A missing node and a hidden one both fail, but with different messages, since
                // the first often means a wrong path. One shown node among several matches is
                // enough to pass.
                if (nodes.empty())
                    return mismatch("no node '" + pathText(cmd.target.path) + "'");
                return shown > 0 ||
                       mismatch(std::to_string(nodes.size()) +
                                (nodes.size() == 1 ? " node, hidden" : " nodes, all hidden"));
            }
            // Passes when no node matches as well as when all matches are hidden, which is why the
            // name was recorded above.
            return shown == 0 || mismatch(std::to_string(shown) + " visible");
        }
        case Op::ExpectOpacity: {
            const Resolved r =
                resolveTarget(cmd.target, director->getRunningScene(), director->getFrameSize());
            if (!r.ok) {
                message = r.error;
                return false;
            }
            const int o = r.node->getOpacity();
            return o == cmd.number || mismatch("opacity " + std::to_string(o));
        }
        case Op::ExpectMirrored: {
            const Resolved r =
                resolveTarget(cmd.target, director->getRunningScene(), director->getFrameSize());
            if (!r.ok) {
                message = r.error;
                return false;
            }
            // Drawn turned over: the way to the window flips one axis (a negative scale).
            const engine::AffineTransform t = r.node->getNodeToWorldTransform();
            // The sign of the determinant tells: a scale of (-1, 1) gives -1, mirrored, while
            // flipping both axes or turning by 180 degrees gives +1, not mirrored. Flips of
            // parents count too, so a flipped node in a flipped parent reads as not mirrored.
            const bool mirrored = t.a * t.d - t.b * t.c < 0;
            return mirrored == *cmd.flag || mismatch(mirrored ? "mirrored" : "not mirrored");
        }
        case Op::ExpectStored: {
            const auto& store = engine::Settings::get();
            // The kind of value the line expects chooses how the setting is read: a flag reads a
            // boolean, anything else an integer.
            if (cmd.flag) {
                const bool b = store.getBool(cmd.word);
                return b == *cmd.flag || mismatch(b ? "true" : "false");
            }
            const int v = store.getInteger(cmd.word);
            return v == cmd.number || mismatch(std::to_string(v));
        }
        case Op::ExpectCalled: {
            const auto n = static_cast<long long>(
                session_.bridge().callCount(lumo::kHostHelperClass, cmd.word));
            // A given number must match exactly, so 0 demands that no call was made; without a
            // number one call or more will do.
            if (cmd.hasNumber)
                return n == cmd.number || mismatch(std::to_string(n) + " calls");
            return n > 0 || mismatch("no call");
        }
        case Op::ExpectData: {
            auto v = session_.game().data(cmd.word);
            if (!v) {
                message = "no look-record property '" + cmd.word + "' (or no game state)";
                return false;
            }
            return *v == cmd.value || mismatch(*v);
        }
        case Op::ExpectCount: {
            // A count of 0 would also hold for a misspelt name, so the name is recorded here as
            // well.
            askedAbsent(cmd);
            const long long shown =
                countShown(findNodes(director->getRunningScene(), cmd.target.path));
            return shown == cmd.number || mismatch(std::to_string(shown) + " visible");
        }
        default:
            break;
    }
    message = "unknown expectation";
    return false;
}

bool ScriptRunner::execute(const Command& cmd, std::string& message) {
    // What a line finds (a dialog a tap opened) counts as seen, as does every frame's scene.
    seen_.note(engine::Director::getInstance()->getRunningScene());
    switch (cmd.op) {
        case Op::Wait:
            advance(stepsFor(cmd.seconds));
            return true;
        case Op::Tap:
        case Op::Down:
        case Op::Move:
        case Op::Up:
            return touch(cmd, message);
        case Op::Drag:
            return drag(cmd, message);
        case Op::KeyBack:
            session_.pressBack();
            return true;
        case Op::HostVideoReady:
        case Op::HostVideoClosed:
            return hostReport(cmd);
        case Op::Shot:
            return session_.writeShot(outPath(cmd.word), message);
        case Op::Dump:
            return session_.writeDump(outPath(cmd.word), message);
        // Operations not named above are taken for expectations; one that is unknown there too
        // fails its line.
        default:
            return expect(cmd, message);
    }
}

int runScriptFile(Session& session, const fs::path& file, std::ostream& err,
                  StrictAssets* assets) {
    // Opened only to find out whether it can be read; the loader below takes the path and not this
    // stream. An unreadable script ends with the same exit code as a malformed one.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << shownPath(file) << ": cannot read the script\n";
        return kExitMalformed;
    }
    const PlayScript script = loadPlayScript(file);
    // On failure current_path gives an empty path instead of throwing, and an empty base leaves
    // names untouched.
    std::error_code ec;  // a folder removed under the run: relative names stay relative
    ScriptRunner runner(session, fs::current_path(ec));
    runner.failOnAssetMisses(assets);
    return runner.run(script, err);
}

}  // namespace lumo::host
