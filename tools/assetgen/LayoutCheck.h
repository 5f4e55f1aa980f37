#pragma once
// Checks layout files against the layout format (docs/layout-format.md) before they go into
// the package, so a broken layout fails the build instead of a screen.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct LayoutCheckContext {
    // Whether an asset name resolves in the package (through the game's search folders).
    std::function<bool(const std::string&)> fileExists;
    // Another layout of the package by name, or null when there is none (for embedding).
    std::function<const nlohmann::json*(const std::string&)> findLayout;
};

// Every problem of `doc` (the layout called `name`), one line each, in the reader's style:
// "ditu.csb: /root/children/3/position: expected an array of 2 numbers". Empty when good.
std::vector<std::string> checkLayout(const std::string& name, const nlohmann::json& doc,
                                     const LayoutCheckContext& context);

}  // namespace assetgen
