#pragma once
// lumo-salon --headless: the game without a window or audio device, stepped in exact
// frames of 1/60 s as fast as the machine allows, running a play script, the demo or the
// monkey.

#include <iosfwd>

namespace lumo::host {

struct HostOptions;

// Returns the process exit code (see ScriptRunner.h; the monkey exits 0).
int runHeadless(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lumo::host
