#pragma once
// The screen gallery: one screenshot of every screen, dialog, panel and mini-game in the
// game's view table at run time, each in its start state with the same seed, written as
// DIR/<what it shows>.png.

#include <filesystem>
#include <iosfwd>

namespace lumo::host {

class Session;

// 0 when every picture was written; 1 when one could not be (each failure is named on err).
int writeGallery(Session& session, const std::filesystem::path& dir, long seed, std::ostream& out,
                 std::ostream& err);

}  // namespace lumo::host
