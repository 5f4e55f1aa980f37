#pragma once
// Writing a whole output file (a screenshot, a scene dump) without harming what is there.
//
// A regular file (or a free name) is replaced as a whole: the bytes go to a temporary file
// with a unique name in the same folder, which is then renamed over the target, so a reader
// never sees half a file and nothing else is overwritten. Anything else at the name (a
// device such as /dev/null or /dev/full, a FIFO, a symbolic link) is written directly, as a
// shell redirection would; it is never replaced by a regular file. A failed or short write
// (a full device, a file-size limit) is an error, and a temporary file is removed. A FIFO
// that nothing reads from is an error at once, never a wait.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumo::host {

// False and a reason in `error` when the file could not be written; missing parent folders
// are made.
bool writeOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Opens a device, FIFO or link for writing without waiting for a FIFO's reader: -1 and a
// reason when it cannot be opened (a FIFO without a reader among them).
int openSpecialFile(const std::filesystem::path& file, std::string& error);
// Writes every byte to `fd`; false (errno set) on an error or a short write.
bool writeAllTo(int fd, std::string_view bytes);

// A path in a message: quoted, bytes outside printable ASCII escaped as \xHH and cut as
// script text is, so a name with control bytes cannot play tricks on the terminal.
std::string shownPath(const std::filesystem::path& path);

// A file-size limit (ulimit -f) then makes a write fail with EFBIG instead of killing the
// process with SIGXFSZ; hosts call it once at the start.
void ignoreFileSizeSignal();

}  // namespace lumo::host
