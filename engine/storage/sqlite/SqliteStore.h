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
// After every start whose file passed its checks, a copy of it is written beside it as
// "<name>.last-good" (one small file in rollback-journal mode, made with SQLite's backup
// interface). A file that later opens damaged, or whose content is not a successor of that
// copy (another database's write-ahead log replayed into it, a key of the copy missing), is
// moved aside as "<name>.damaged-<unix time>" together with its log (never deleted); every
// row that can still be read from it is salvaged, the last good copy fills in the rest, and
// the store goes on in a fresh file holding both.
//
// A file that can be read but not written (a read-only mount, a full disk) is read, its
// values kept in memory, and writing is tried again with every later write. A file that
// cannot be opened at all leaves a store that keeps values in memory. Nothing here throws
// or aborts; opening makes the process ignore the file-size signal, so a file-size limit
// fails a write like a full disk instead of killing the game. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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
    // Appended to the file's name for the copy of the last start that passed its checks.
    static constexpr const char* kSnapshotSuffix = ".last-good";

    // Which keys salvage may take from a damaged file; every key when unset.
    using KeyFilter = std::function<bool(std::string_view key)>;

    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Set before open().
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

    // `path` is an existing folder (the store is "settings.db" inside it) or a file path
    // (missing parent folders are created). Values set before open() win over those in the
    // file and are written to it. Returns false when no file could be read; the store
    // then works in memory only. Any file open before is closed first.
    bool open(const std::string& path);
    // Writes what is pending and closes the file; values stay readable in memory.
    void close();

    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    // The file was read but cannot be written now; writes are kept and retried.
    [[nodiscard]] bool isReadOnly() const { return readOnly_; }
    // The database file in use (or last tried).
    [[nodiscard]] const std::string& filePath() const { return file_; }
    [[nodiscard]] std::string snapshotPath() const { return file_ + kSnapshotSuffix; }
    // Where the last open() moved a damaged file; empty when it found none.
    [[nodiscard]] const std::string& movedAsideTo() const { return movedTo_; }
    // What the last open() recovered from a damaged file: rows salvaged from it, and values
    // taken from the last good copy.
    [[nodiscard]] int salvagedValues() const { return salvaged_; }
    [[nodiscard]] int restoredValues() const { return restored_; }
    // Values changed in memory but not yet in the file.
    [[nodiscard]] std::size_t pendingWrites() const { return dirty_.size(); }

    [[nodiscard]] int getInteger(const std::string& key) const override;
    void setInteger(const std::string& key, int value) override;
    [[nodiscard]] bool getBool(const std::string& key) const override;
    void setBool(const std::string& key, bool value) override;
    void beginBatch() override { ++batchDepth_; }
    void commitBatch() override;

private:
    enum class OpenResult { Ok, Damaged, Foreign, Unavailable };
    enum class Access { Write, ReadOnly, Immutable };
    using Values = std::unordered_map<std::string, int>;

    // checkCopy: a file that is not a successor of the last good copy is Foreign.
    OpenResult openFile(Access access, std::string& reason, bool checkCopy = false);
    bool openReadOnly(std::string& reason);
    bool plausible(std::string& reason) const;
    void recover(const std::string& reason, bool foreignContent);
    Values salvage(bool foreignContent) const;
    void takeLoaded();
    void writeSnapshot();
    void moveAside();
    void closeDb();
    void set(const std::string& key, int value);
    // Writes every pending value in one transaction; on failure they stay pending.
    bool flush();
    bool reopenForWriting();
    void reportWriteFailure(const std::string& what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    std::string file_;
    std::string movedTo_;
    KeyFilter keyFilter_;
    Values values_;
    // What the last openFile() read, and the file's identity (its user_version).
    Values loaded_;
    int loadedId_ = 0;
    // The last good copy as this open() found it.
    Values snapshot_;
    int snapshotId_ = 0;
    bool haveSnapshot_ = false;
    std::unordered_set<std::string> dirty_;
    int batchDepth_ = 0;
    int salvaged_ = 0;
    int restored_ = 0;
    bool readOnly_ = false;
    // True from a failed write to the next good one, so a full disk logs one line, not one
    // per frame.
    bool failing_ = false;
};

}  // namespace engine
