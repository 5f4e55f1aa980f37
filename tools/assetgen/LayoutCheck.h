#pragma once
// Checks layout files before they go into the package, so a broken layout fails the build
// instead of a screen. The format is the engine's: the file is read by the engine's own
// layout reader (engine/layout), and what the reader accepts is then checked against the
// package (every picture, font, particle and embedded layout it names must be there).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct LayoutCheckContext {
    // Whether an asset name resolves in the package (through the game's search folders).
    std::function<bool(const std::string&)> fileExists;
    // The text of another layout of the package by name, or nothing (for embedding).
    std::function<std::optional<std::string>(const std::string&)> layoutText;
};

// Every problem of `text` (the layout called `name`), one line each, in the reader's style:
// "ditu.csb: /root/children/3/position: expected an array of 2 numbers". Empty when good.
// The reader stops at the first fault of the format; the package checks report them all.
std::vector<std::string> checkLayout(const std::string& name, std::string_view text,
                                     const LayoutCheckContext& context);

}  // namespace assetgen
