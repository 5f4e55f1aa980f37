#pragma once
// lumo-salon's main, for lumo-salon and for fixture programs that put something into the
// game's registration first: reads the command line, checks it, runs it; the exit code.

#include <string>
#include <vector>

namespace lumo::host {

int hostMain(const std::vector<std::string>& args);

}  // namespace lumo::host
