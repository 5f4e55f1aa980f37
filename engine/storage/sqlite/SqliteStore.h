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
// interface). A file that later opens damaged, whose settings table cannot take our writes,
// or whose content is not its own (another database's write-ahead log replayed into it: its
// identity, kept in the header and in a row, does not match; or not a successor of that
// copy, a key of the copy missing) is moved aside as "<name>.damaged-<unix time>" together
// with its log (never deleted); every row that can still be read from it (also from the
// frames of its log) is salvaged, the last good copy fills in the rest, and the store goes
// on in a fresh file holding both. A log frame damaged in the middle, which makes SQLite
// drop the commits after it, is said in the log and the log kept as "<name>-wal.damaged-…".
//
// The store holds an exclusive lock on the folder ("<name>.lock") while its file is open.
// A second store on the same folder, in this process or another, reads the progress but
// never writes it: open() returns false and inUseElsewhere() says why; the caller tells
// the player.
//
// A file that can be read but not written (a read-only mount, a full disk) is read, its
// values kept in memory, and writing is tried again with every later write. A file that
// cannot be opened at all leaves a store that keeps values in memory. Nothing here throws
// or aborts; opening makes the process ignore the file-size signal, so a file-size limit
// fails a write like a full disk instead of killing the game. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/storage/SettingsStore.h"
#include "engine/storage/sqlite/FolderLock.h"
#include "engine/storage/sqlite/WalLog.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SettingsStore {
public:
    // The file used when open() is given a folder.
    static constexpr const char* kFileName = "settings.db";
    // Appended to the file's name for the copy of the last start that passed its checks.
    static constexpr const char* kSnapshotSuffix = ".last-good";
    // Appended to the file's name for the lock file of the folder.
    static constexpr const char* kLockSuffix = ".lock";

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
    // file and are written to it. Returns false when no file could be read, or when another
    // store holds the folder; the store then works in memory only. Any file open before is
    // closed first.
    bool open(const std::string& path);
    // Writes what is pending, closes the file and lets the folder go; values stay readable
    // in memory.
    void close();

    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    // The file was read but cannot be written now; writes are kept and retried.
    [[nodiscard]] bool isReadOnly() const { return readOnly_; }
    // Another store (another game) holds the folder: its progress was read, nothing is
    // written. open() says nothing of it in the log; the caller tells the player.
    [[nodiscard]] bool inUseElsewhere() const { return inUseElsewhere_; }
    // The database file in use (or last tried).
    [[nodiscard]] const std::string& filePath() const { return file_; }
    [[nodiscard]] std::string snapshotPath() const { return file_ + kSnapshotSuffix; }
    [[nodiscard]] std::string lockPath() const { return file_ + kLockSuffix; }
    // Where the last open() moved a damaged file; empty when it found none.
    [[nodiscard]] const std::string& movedAsideTo() const { return movedTo_; }
    // Where the last open() kept a copy of a log with a damaged frame; empty when none.
    [[nodiscard]] const std::string& damagedLogKeptAt() const { return damagedLog_; }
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
    // Whether openFile() also checks that the content is this file's own.
    enum class ContentCheck { None, Own };
    using Values = std::unordered_map<std::string, int>;

    // The last good copy as this open() found it.
    struct Snapshot {
        bool present = false;
        int id = 0;
        Values values;
    };
    // What the last openFile() read.
    struct Loaded {
        Values values;
        int headerId = 0;
        std::optional<int> identityRow;
    };
    // The file's write-ahead log as it was before SQLite touched it.
    struct LogAtOpen {
        std::string bytes;
        sqlite::WalLog log;
        // Its header is damaged: SQLite would ignore the log and the saves in it.
        bool headerDamaged = false;
    };

    void resetForOpen();
    bool resolvePath(const std::string& path);
    void prepareFolder(bool fileExists);
    void inspectLog();
    bool finishOpen();
    bool openInUseElsewhere();

    OpenResult openFile(Access access, std::string& reason, ContentCheck check = ContentCheck::None);
    int connect(Access access);
    OpenResult readSettings(std::string& reason);
    OpenResult checkOwnContent(std::string& reason) const;
    OpenResult takesOurWrites(std::string& reason);
    OpenResult acceptForWriting(std::string& reason);

    bool openReadOnly(std::string& reason);
    void recover(const std::string& reason, OpenResult kind);
    Values salvage(bool foreignContent) const;
    void takeLoaded();
    void closeDb();
    void set(const std::string& key, int value);
    // Writes every pending value in one transaction; on failure they stay pending.
    bool flush();
    bool writePending();
    bool reopenForWriting();
    void reportWriteFailure(const std::string& what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    std::string file_;
    std::string movedTo_;
    std::string damagedLog_;
    KeyFilter keyFilter_;
    Values values_;
    Loaded loaded_;
    Snapshot snapshot_;
    LogAtOpen logAtOpen_;
    sqlite::FolderLock lock_;
    std::unordered_set<std::string> dirty_;
    int batchDepth_ = 0;
    int salvaged_ = 0;
    int restored_ = 0;
    bool readOnly_ = false;
    bool inUseElsewhere_ = false;
    // True from a failed write to the next good one, so a full disk logs one line, not one
    // per frame.
    bool failing_ = false;
};

}  // namespace engine
