#pragma once
// Play scripts read from files, with `include FILE`: the named script's lines run in place
// of the include line, as if they were written there. FILE is relative to the folder of the
// script that names it; an included script may include others (up to 8 deep), never
// itself. Its lines keep their own file name and line numbers in messages. A file that
// cannot be read, a missing or extra word, or an include cycle makes the include line
// malformed.

#include <filesystem>

#include "host/common/PlayScript.h"

namespace lumo::host {

inline constexpr int kMaxIncludeDepth = 8;

// The script in `file` with its includes put in place; named by the file's path in
// messages. A file that cannot be read gives a script with one error on line 0.
PlayScript loadPlayScript(const std::filesystem::path& file);

// The same for script text already read: `name` in messages, includes relative to
// `folder`.
PlayScript parsePlayScriptWithIncludes(std::string_view text, std::string name,
                                       const std::filesystem::path& folder);

}  // namespace lumo::host
