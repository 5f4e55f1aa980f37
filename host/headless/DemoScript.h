#pragma once
// The built-in demo: a walk from the logo through every screen, with a screenshot of each
// stop. It is a play script, "demo.play", kept with the scripts it includes in the folder
// "play" beside the asset package: <build>/play in the build tree (copied from
// host/headless/play), share/lumo-salon/play once installed.

#include <filesystem>
#include <vector>

namespace lumo::host {

inline constexpr const char* kDemoScriptName = "demo.play";

// Where the demo is looked for, in order: <exe>/../play (the build tree),
// <exe>/../share/lumo-salon/play (an installed tree, wherever it was put), then the folder
// it was installed into.
std::vector<std::filesystem::path> demoScriptCandidates();
// The first candidate that exists; empty when none does.
std::filesystem::path findDemoScript();

}  // namespace lumo::host
