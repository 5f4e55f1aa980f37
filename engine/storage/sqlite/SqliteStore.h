#pragma once
// The settings store kept in one SQLite file in the data folder the host chooses.
//
// Every value is also held in memory: reads never touch the disk, and a value whose write
// failed (disk full, file locked or read-only) stays readable and is written again with
// the next write. The file runs in WAL mode with synchronous=NORMAL, so a commit costs no
// fsync on the main thread; a crash never corrupts it and a power loss can lose at most the
// last moments. A batch is one transaction: after a crash the file holds the whole batch or
// none of it.
//
// Nothing here throws or aborts: a file that is not a database or fails its integrity check
// is moved aside as "<name>.damaged-<unix time>" (never deleted) and the store starts
// empty; a file that cannot be opened at all leaves a store that keeps values in memory.
// Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/storage/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SettingsStore {
public:
    // The file used when open() is given a folder.
    static constexpr const char* kFileName = "settings.db";

    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // `path` is an existing folder (the store is "settings.db" inside it) or a file path
    // (missing parent folders are created). Values set before open() win over those in the
    // file and are written to it. Returns false when no file could be opened; the store
    // then works in memory only. Any file open before is closed first.
    bool open(const std::string& path);
    // Writes what is pending and closes the file; values stay readable in memory.
    void close();

    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    // The database file in use (or last tried).
    [[nodiscard]] const std::string& filePath() const { return file_; }
    // Where the last open() moved a damaged file; empty when it found none.
    [[nodiscard]] const std::string& movedAsideTo() const { return movedTo_; }
    // Values changed in memory but not yet in the file.
    [[nodiscard]] std::size_t pendingWrites() const { return dirty_.size(); }

    [[nodiscard]] int getInteger(const std::string& key) const override;
    void setInteger(const std::string& key, int value) override;
    [[nodiscard]] bool getBool(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void beginBatch() override { ++batchDepth_; }
    void commitBatch() override;

private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult openFile(std::string& reason);
    void moveAside();
    void closeDb();
    void set(const std::string& key, int value);
    // Writes every pending value in one transaction; on failure they stay pending.
    bool flush();
    void reportWriteFailure(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    std::string file_;
    std::string movedTo_;
    std::unordered_map<std::string, int> values_;
    std::unordered_set<std::string> dirty_;
    int batchDepth_ = 0;
    // True from a failed write to the next good one, so a full disk logs one line, not one
    // per frame.
    bool failing_ = false;
};

}  // namespace engine
