#pragma once
// Play scripts: one command a line, "#" at the start of a word starts a comment. A script is
// parsed whole before anything runs, so a malformed line stops the run before the first
// touch. See README.md for the commands.
//
// Script coordinates are window pixels with the origin at the top-left corner, y down (as in
// a screenshot); the runner converts them to the engine's window space (origin bottom left).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace lumo::host {

// One step of a node path: a name (empty matches any name) and an optional tag; or, written
// "[TypeName]", any node of that type (the name its class reports, as `dump` shows it).
struct PathStep {
    std::string name;
    std::optional<int> tag;
    std::string type = {};  // empty: any type
    bool operator==(const PathStep&) const = default;
};

// `X,Y` or `@PATH[:DX,DY]`.
struct Target {
    enum class Kind { Point, Path };
    Kind kind = Kind::Point;
    engine::Vec2 point;          // Kind::Point: script pixels, top-left origin
    std::vector<PathStep> path;  // Kind::Path: the first step matches at any depth
    engine::Vec2 offset;         // script pixels, x right, y down
    bool hasOffset = false;
    std::string text;  // as written, for messages
};

enum class Op {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    KeyBack,
    HostVideoReady,
    HostVideoClosed,
    Shot,
    Dump,
    ExpectScene,
    ExpectCoins,
    ExpectVisible,
    ExpectHidden,
    ExpectOpacity,
    ExpectStored,
    ExpectCalled,
    ExpectData,
    ExpectCount,
    ExpectMirrored,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;        // 1-based line in the script
    std::string file;    // the included file it comes from; empty: the script itself
    std::string source;  // the line as written, without its comment

    double seconds = 0;        // wait, drag
    Target target;             // touches, drag start, visible/hidden/opacity/count
    Target target2;            // drag end
    std::string word;          // shot/dump file, stored key, called method, data name
    std::string value;         // data value as written
    long long number = 0;      // scene, coins, opacity, count, stored integer, called count
    bool hasNumber = false;    // called: whether N was given
    std::optional<bool> flag;  // stored: true/false instead of an integer; mirrored
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string file = {};  // the included file it is in; empty: the script itself
};

struct PlayScript {
    std::string name;  // the file name used in messages
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Parses a whole script. Every malformed line is reported, not only the first.
PlayScript parsePlayScript(std::string_view text, std::string name = "script");

// Script text in a message: at most `limit` characters, bytes outside printable ASCII (and
// the backslash) escaped as \xHH, "..." where it was cut. A line of binary garbage then
// costs one short line on the terminal.
inline constexpr size_t kQuoteLimit = 80;
std::string excerpt(std::string_view text, size_t limit = kQuoteLimit);
// A word of a script in single quotes, as excerpt() gives it; at most 80 characters.
std::string quote(std::string_view word);

// Parses one target; nullopt and a reason in `error` when it is malformed.
std::optional<Target> parseTarget(std::string_view word, std::string& error);

}  // namespace lumo::host
