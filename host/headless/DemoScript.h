#pragma once
// The built-in demo: a short walk through the first screens, with a screenshot of each.

#include <string_view>

namespace lumo::host {

// The demo as a play script; its shot files are relative to the demo's folder.
std::string_view demoScript();

}  // namespace lumo::host
