/*
 * Opens the lock file, asks for flock without blocking and keeps the descriptor for as long as the
 * lock is wanted, since closing it gives the lock up.
 */
#include "engine/storage/sqlite/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine::sqlite {

FolderLock::State FolderLock::acquire(const std::string& lockFile) {
    // An earlier descriptor on the same file would make the new flock fail, even within one
    // process.
    release();
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return State::Unavailable;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Taken before close, which may overwrite errno.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? State::TakenElsewhere : State::Unavailable;
    }
    fd_ = fd;
    return State::Held;
}

void FolderLock::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

}  // namespace engine::sqlite
