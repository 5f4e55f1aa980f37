#pragma once
// Writing a whole output file (a screenshot, a scene dump) without harming what is there.
//
// A regular file (or a free name) is replaced as a whole: the bytes go to a temporary file
// with a unique name in the same folder, which is then renamed over the target, so a reader
// never sees half a file and nothing else is overwritten. Anything else at the name (a
// device such as /dev/null or /dev/full, a FIFO, a symbolic link) is written directly, as a
// shell redirection would; it is never replaced by a regular file. A failed or short write
// (a full device) is an error.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumo::host {

// False and a reason in `error` when the file could not be written; missing parent folders
// are made.
bool writeOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace lumo::host
