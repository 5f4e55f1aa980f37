#pragma once
// The screen gallery: one screenshot of every screen, dialog, panel and mini-game in the
// game's view table at run time, each in its start state with the same seed, written as
// DIR/<what it shows>.png. Each picture comes from a game launched afresh, so what one
// screen does to progress never shows in another.

#include <filesystem>
#include <iosfwd>

namespace lumo::host {

struct SessionOptions;

// 0 when every picture was written; 1 when one could not be (each failure is named on err).
// With `dumps`, each picture's scene dump is written beside it as DIR/<name>.dump, for the
// layout check.
int writeGallery(const SessionOptions& options, const std::filesystem::path& dir, long seed,
                 std::ostream& out, std::ostream& err, bool dumps = false);

}  // namespace lumo::host
