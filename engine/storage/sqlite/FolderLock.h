#pragma once
// An exclusive lock on the settings file's folder: flock() on "<file>.lock" beside it,
// held while the store has the file open. A second game on the same folder finds it taken
// and saves nothing, so it can never write over the first one's progress. The kernel lets
// it go when the process ends, however it ends; the lock file itself stays.

#include <string>

namespace engine::sqlite {

class FolderLock {
public:
    enum class State { Free, Held, TakenElsewhere, Unavailable };

    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on `lockFile` without waiting. Unavailable: the lock file cannot be
    // made (a read-only folder), so nobody can write there anyway.
    State acquire(const std::string& lockFile);
    void release();
    [[nodiscard]] bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine::sqlite
