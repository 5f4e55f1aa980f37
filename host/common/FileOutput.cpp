/*
 * Writes a byte string to a path, either by swapping in a finished temporary file or by writing
 * straight into what already has the name. The choice rests on the type of the name itself, taken
 * without following a symbolic link, after the parent folders are made. Both ways share one write
 * loop, which leaves its reason in errno; callers copy that value before another system call can
 * change it, then turn it into the message.
 */
#include "host/common/FileOutput.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>

#include "host/common/PlayScript.h"

namespace lumo::host {
namespace fs = std::filesystem;
namespace {

// A short write only shortens the view and the loop goes on with the rest; a signal that
// interrupts the call repeats it. Empty input succeeds without a call.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A return of 0 does not set errno, so without this the message would show a stale
            // reason.
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string failure(const fs::path& file, int err) {
    return "cannot write " + shownPath(file) + ": " + std::strerror(err);
}

}  // namespace

std::string shownPath(const fs::path& path) {
    return quote(path.string());
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

int openSpecialFile(const fs::path& file, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO waits for a reader, for ever if none comes.
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO)
            error = "cannot write " + shownPath(file) + ": nothing is reading from it (a FIFO without a reader)";
        else
            error = failure(file, errno);
        return -1;
    }
    // Writes wait for a slow reader as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool writeAllTo(int fd, std::string_view bytes) {
    return writeAll(fd, bytes);
}

namespace {

bool writeDirectly(const fs::path& file, std::string_view bytes, std::string& error) {
    const int fd = openSpecialFile(file, error);
    if (fd < 0)
        return false;
    // A device or FIFO has nothing to cut; a regular file behind a symbolic link does.
    struct stat st {};
    // The file is opened without O_TRUNC, so 3 bytes written over 10 would leave 7 old ones
    // behind.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        error = failure(file, errno);
        ::close(fd);
        return false;
    }
    const bool ok = writeAll(fd, bytes);
    const int err = errno;
    // Closing can report a write error that came late. It counts only when the writes succeeded,
    // so the first failure is the one reported.
    if (::close(fd) != 0 && ok) {
        error = failure(file, errno);
        return false;
    }
    if (!ok)
        error = failure(file, err);
    return ok;
}

bool replaceWhole(const fs::path& file, std::string_view bytes, std::string& error) {
    // A bare name has no parent: "a.png" gives "./.a.png.XXXXXX". Staying in the target's folder
    // keeps the rename within one file system.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X's inside `temp`, so the rename and the unlink below use the real
    // name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = failure(file, errno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
    int err = errno;
    // mkstemp makes the file private; an output file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = failure(file, err);
    }
    return ok;
}

}  // namespace

bool writeOutputFile(const fs::path& file, std::string_view bytes, std::string& error) {
    std::error_code ec;
    if (const fs::path parent = file.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            error = "cannot make the folder " + shownPath(parent) + ": " + ec.message();
            return false;
        }
    }
    const fs::file_status st = fs::symlink_status(file, ec);
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular)
        return replaceWhole(file, bytes, error);
    if (st.type() == fs::file_type::directory) {
        error = "cannot write " + shownPath(file) + ": it is a folder";
        return false;
    }
    // A failed status lookup lands here too, and opening the file then gives the reason.
    return writeDirectly(file, bytes, error);
}

}  // namespace lumo::host
