#pragma once
// lumo-salon with a display: an SDL2 window titled "Lumo Royal Salon" whose pixel size is
// the engine's frame size, the left mouse button and the first touchscreen finger as the one
// finger, Esc and the Android back button as the back key, sound through SDL2_mixer and
// progress in the SQLite store of the data folder.

#include <iosfwd>

namespace lumo::host {

struct HostOptions;

// Runs until the window is closed or the player leaves through the exit prompt; returns the
// process exit code.
int runDesktop(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lumo::host
