#pragma once
// What a screen needs from the app package: the files its code names and, for each layout it
// loads, the nodes it looks up. Every screen keeps its table in a <Screen>Assets.h beside its
// code; the screen uses the same constants, and the package verifier checks the package
// against all tables, so the two cannot drift apart.
//
// Plain constexpr data: no engine types, so the build tools can include it too.
#include <span>
#include <string_view>

namespace lumo::assets {

// A node looked up in a layout. `path` runs from the layout's root through child names
// separated by '/' ("yinsizhengce/*"); "*" stands for any name. The last node must also carry
// `tag` unless it is -1, and be of `type` (a layout node type such as "bmlabel") unless empty.
struct NodeNeed {
    std::string_view path;
    int tag = -1;
    std::string_view type = {};
};

// A layout file and the nodes a screen looks up in it. `timeline`: the screen plays the
// file's animation, so it must have one.
struct LayoutNeed {
    std::string_view file;
    std::span<const NodeNeed> nodes;
    bool timeline = false;
};

// One screen's (or one shell part's) needs. Files are package names as the code passes them
// to the engine ("click_btn.mp3" is found in "sound/" through the search folders). A name
// may hold a range "{1..7}" standing for every number in it (each copy of the range in one
// name takes the same number).
struct ScreenNeeds {
    std::string_view screen;
    std::span<const std::string_view> files;
    std::span<const LayoutNeed> layouts = {};
};

}  // namespace lumo::assets
