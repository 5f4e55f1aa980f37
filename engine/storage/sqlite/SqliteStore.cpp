#include "engine/storage/sqlite/SqliteStore.h"

#include <signal.h>
#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

// Errors that say the file itself is bad, as opposed to the disk, a lock or permissions.
bool isDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int execSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a statement that returns one text row (a PRAGMA) and gives that text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, int& out) {
    std::string text;
    const int rc = queryText(db, sql, text);
    if (rc == SQLITE_OK)
        out = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    return rc;
}

bool runStatement(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// A file name as an SQLite URI, so that query parameters (read-only, immutable) can be given.
std::string fileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

// Rows of the settings table that still read: a scan forwards and one backwards, each up
// to the first page that cannot be read. Only text keys the filter accepts with integer
// values that fit.
void readRows(sqlite3* db, const SqliteStore::KeyFilter& filter,
              std::unordered_map<std::string, int>& out) {
    for (const char* sql : {kSelectAll, "SELECT key, value FROM settings ORDER BY key DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT ||
                sqlite3_column_type(stmt, 1) != SQLITE_INTEGER)
                continue;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!key || v < INT_MIN || v > INT_MAX || (filter && !filter(key)))
                continue;
            out.emplace(key, static_cast<int>(v));
        }
        sqlite3_finalize(stmt);
    }
}

// The bytes of a database file with the fixed fields of its header put right, for reading
// in memory: the rows of a file whose header lost a few bytes are still all there.
std::string mendedHeader(std::string bytes) {
    if (bytes.size() < 100)
        return bytes;
    std::memcpy(bytes.data(), "SQLite format 3", 16);
    auto u16 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    };
    const unsigned pageSize = u16(16);
    if (pageSize != 1 && (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)) {
        bytes[16] = 0x10;  // 4096, SQLite's default
        bytes[17] = 0;
    }
    bytes[18] = bytes[19] = 1;  // read as a rollback-journal file: there is no log in memory
    bytes[21] = 64;
    bytes[22] = 32;
    bytes[23] = 32;
    std::memset(bytes.data() + 28, 0, 4);  // size in pages: taken from the length instead
    if (const unsigned char f = bytes[47]; bytes[44] || bytes[45] || bytes[46] || f < 1 || f > 4) {
        std::memset(bytes.data() + 44, 0, 4);
        bytes[47] = 4;
    }
    if (const unsigned char e = bytes[59]; bytes[56] || bytes[57] || bytes[58] || e < 1 || e > 3) {
        std::memset(bytes.data() + 56, 0, 4);
        bytes[59] = 1;
    }
    return bytes;
}

// Opens `uri` read-only (or the bytes given, in memory) and reads its identity and rows.
struct FileRows {
    bool opened = false;
    int id = 0;
    std::unordered_map<std::string, int> values;
};

FileRows readBytes(const std::string& bytes, const SqliteStore::KeyFilter& filter) {
    FileRows out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        !bytes.empty()) {
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
        if (copy) {
            std::memcpy(copy, bytes.data(), bytes.size());
            const int rc = sqlite3_deserialize(
                db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                static_cast<sqlite3_int64>(bytes.size()),
                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
            if (rc == SQLITE_OK) {
                out.opened = queryInt(db, "PRAGMA user_version", out.id) == SQLITE_OK;
                readRows(db, filter, out.values);
            }
        }
    }
    sqlite3_close_v2(db);
    return out;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The last good copy: read only when it passes its own integrity check.
struct Snapshot {
    bool ok = false;
    int id = 0;
    std::unordered_map<std::string, int> values;
};

Snapshot readSnapshot(const std::string& path) {
    Snapshot s;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return s;
    sqlite3* db = nullptr;
    const std::string uri = fileUri(path, "immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        std::string check;
        if (queryText(db, "PRAGMA integrity_check", check) == SQLITE_OK && check == "ok" &&
            queryInt(db, "PRAGMA user_version", s.id) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                    if (const unsigned char* key = sqlite3_column_text(stmt, 0))
                        s.values[reinterpret_cast<const char*>(key)] = sqlite3_column_int(stmt, 1);
                }
                s.ok = rc == SQLITE_DONE;
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close_v2(db);
    if (!s.ok)
        logWarn(kTag, "the last good copy \"" + path + "\" cannot be read; it is not used");
    return s;
}

// A write past a file-size limit raises SIGXFSZ, whose default action ends the process
// without a word. Ignored, the write fails with EFBIG like any full disk. A handler the
// host installed is left alone.
void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        signal(SIGXFSZ, SIG_IGN);
}

std::string stampedName(const std::string& base, const char* what) {
    std::error_code ec;
    const std::string stamp =
        std::string(what) + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string dest = base + stamp;
    for (int n = 2; fs::exists(dest, ec) || fs::exists(dest + "-wal", ec); ++n)
        dest = base + stamp + "-" + std::to_string(n);
    return dest;
}

}  // namespace

SqliteStore::~SqliteStore() {
    batchDepth_ = 0;
    close();
}

bool SqliteStore::open(const std::string& path) {
    close();
    movedTo_.clear();
    readOnly_ = false;
    failing_ = false;
    salvaged_ = restored_ = 0;
    ignoreFileSizeSignal();
    if (path.empty()) {
        // SQLite would open a private temporary database for "", which looks like success
        // and keeps nothing.
        file_.clear();
        logError(kTag, "no settings file given; keeping settings in memory only");
        return false;
    }
    std::error_code ec;
    fs::path target(path);
    if (fs::is_directory(target, ec)) {
        target /= kFileName;
    } else if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    file_ = target.string();

    const bool existed = fs::exists(file_, ec);
    if (!existed && fs::exists(file_ + "-wal", ec)) {
        // A log without its database would be replayed into the new, empty one.
        const std::string dest = stampedName(file_, ".orphan-") + "-wal";
        fs::rename(file_ + "-wal", dest, ec);
        logWarn(kTag, "moved the write-ahead log \"" + file_ + "-wal\", which has no database, to \"" +
                          dest + "\"");
    }
    // A missing file is a first start (or progress the player removed): no copy applies.
    Snapshot snapshot = existed ? readSnapshot(snapshotPath()) : Snapshot{};
    haveSnapshot_ = snapshot.ok;
    snapshotId_ = snapshot.id;
    snapshot_ = std::move(snapshot.values);

    std::string reason;
    OpenResult result = openFile(Access::Write, reason, /*checkCopy=*/true);
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        recover(reason, result == OpenResult::Foreign);
        snapshot_.clear();
        if (!db_)
            return false;
        result = OpenResult::Ok;
    }
    if (result == OpenResult::Ok && sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file or its folder is read-only";
        result = OpenResult::Unavailable;
    }
    if (result != OpenResult::Ok) {
        closeDb();
        return openReadOnly(reason);
    }
    takeLoaded();
    // Values set before the file was open are newer than the file's.
    if (!dirty_.empty())
        flush();
    if (dirty_.empty())
        writeSnapshot();
    return true;
}

SqliteStore::OpenResult SqliteStore::openFile(Access access, std::string& reason, bool checkCopy) {
    loaded_.clear();
    loadedId_ = 0;
    const bool write = access == Access::Write;
    const std::string name =
        write ? file_ : fileUri(file_, access == Access::ReadOnly ? "mode=ro" : "immutable=1");
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                            : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    auto fail = [&](int code, const char* step) {
        reason = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK)
        return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another process is waited for briefly, never for a whole frame.
    sqlite3_busy_timeout(db_, 50);
    // Until the file is accepted, closing it must not copy its log into it: a file moved
    // aside keeps exactly the bytes it had, and a foreign log never reaches the database.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything that can find the file damaged runs before anything writes to it.
    std::string text;
    if ((rc = queryText(db_, "PRAGMA integrity_check", text)) != SQLITE_OK)
        return fail(rc, "integrity check");
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }
    if ((rc = queryInt(db_, "PRAGMA user_version", loadedId_)) != SQLITE_OK)
        return fail(rc, "read");
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        if (error.rfind("no such table", 0) != 0) {
            // A database of some other shape under our name: not a settings file.
            reason = "read: " + error;
            return isDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged
                                                                   : fail(rc, "read");
        }
        int tables = 0;
        if ((rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
            return fail(rc, "read");
        if (tables > 0) {
            reason = "read: a database without settings";
            return OpenResult::Damaged;
        }
    } else {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select, 0);
            if (!key)
                continue;
            loaded_[reinterpret_cast<const char*>(key)] = sqlite3_column_int(select, 1);
        }
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE)
            return fail(rc, "read");
    }
    if (!write)
        return OpenResult::Ok;
    if (checkCopy && !plausible(reason))
        return OpenResult::Foreign;

    // Accepted: from here on the file is written.
    rc = execSql(db_,
                 "CREATE TABLE IF NOT EXISTS settings("
                 "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return fail(rc, "create table");
    if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK)
        return fail(rc, "journal mode");
    if (text != "wal")
        logWarn(kTag, "settings file \"" + file_ + "\" runs without WAL (" + text + ")");
    if ((rc = execSql(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return fail(rc, "synchronous");
    if (loadedId_ == 0) {
        // The file's identity, kept in the header: a log or a file from another database
        // carries another one.
        std::random_device random;
        loadedId_ = static_cast<int>(random() % 0x7ffffffe) + 1;
        const std::string sql = "PRAGMA user_version=" + std::to_string(loadedId_);
        if ((rc = execSql(db_, sql.c_str())) != SQLITE_OK)
            return fail(rc, "identity");
    }

    const char* upsert =
        "INSERT INTO settings(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    if ((rc = sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "ROLLBACK", -1, &rollback_, nullptr)) != SQLITE_OK) {
        return fail(rc, "prepare");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

bool SqliteStore::plausible(std::string& reason) const {
    if (!haveSnapshot_)
        return true;
    if (loadedId_ != snapshotId_) {
        reason = "it is not the database the last good copy was made of (another database's "
                 "write-ahead log replayed into it?)";
        return false;
    }
    // Keys are never removed: every key of the copy is still there.
    for (const auto& [key, value] : snapshot_) {
        if (!loaded_.count(key)) {
            reason = "the key \"" + key + "\" of the last good copy is missing";
            return false;
        }
    }
    return true;
}

SqliteStore::Values SqliteStore::salvage(bool foreignContent) const {
    Values rows;
    if (!foreignContent) {
        // The file as SQLite sees it, with its log: the newest rows.
        sqlite3* db = nullptr;
        const std::string uri = fileUri(file_, "mode=ro");
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            readRows(db, keyFilter_, rows);
        }
        sqlite3_close_v2(db);
    }
    // The database file alone, its header mended: what a damaged header or a foreign log
    // hides. A file that is not the one the copy was made of gives nothing.
    FileRows alone = readBytes(mendedHeader(readWholeFile(file_)), keyFilter_);
    if (alone.opened && (!foreignContent || alone.id == snapshotId_)) {
        for (auto& [key, value] : alone.values)
            rows.emplace(key, value);
    }
    return rows;
}

void SqliteStore::recover(const std::string& reason, bool foreignContent) {
    closeDb();
    const Values rows = salvage(foreignContent);
    auto keep = [&](const std::string& key, int value, int& counter) {
        if (dirty_.count(key))
            return;
        values_[key] = value;
        dirty_.insert(key);
        ++counter;
    };
    for (const auto& [key, value] : rows)
        keep(key, value, salvaged_);
    for (const auto& [key, value] : snapshot_) {
        if (!rows.count(key))
            keep(key, value, restored_);
    }
    const std::string recovered = "recovered " + std::to_string(salvaged_) + " values from it and " +
                                  std::to_string(restored_) + " from the last good copy";
    moveAside();
    if (movedTo_.empty()) {
        logError(kTag, "settings file \"" + file_ + "\" is damaged (" + reason +
                           ") and cannot be moved aside; " + recovered +
                           "; keeping settings in memory only");
        return;
    }
    std::string again;
    if (openFile(Access::Write, again) != OpenResult::Ok) {
        closeDb();
        logError(kTag, "settings file \"" + file_ + "\" is damaged (" + reason + "); moved it to \"" +
                           movedTo_ + "\"; " + recovered + "; cannot make a new file (" + again +
                           "), keeping settings in memory only");
        return;
    }
    logError(kTag, "settings file \"" + file_ + "\" is damaged (" + reason + "); moved it to \"" +
                       movedTo_ + "\" and " + recovered);
}

bool SqliteStore::openReadOnly(std::string& reason) {
    std::error_code ec;
    const auto logSize = fs::file_size(file_ + "-wal", ec);
    const bool hasLog = !ec && logSize > 0;
    std::string why;
    OpenResult result = openFile(Access::ReadOnly, why);
    if (result != OpenResult::Ok && !hasLog) {
        // Without a log the file alone is the whole truth; nothing needs to be created
        // beside it to read it.
        closeDb();
        result = openFile(Access::Immutable, why);
    }
    closeDb();
    if (result != OpenResult::Ok) {
        logError(kTag, "cannot open settings file \"" + file_ + "\" (" + reason +
                           "); keeping settings in memory only");
        return false;
    }
    takeLoaded();
    readOnly_ = true;
    failing_ = true;
    logError(kTag, "settings file \"" + file_ + "\" cannot be written (" + reason +
                       "): progress was loaded but cannot be saved; changes are kept in memory "
                       "and saved when writing works again");
    return true;
}

void SqliteStore::takeLoaded() {
    // Pending values (set while no file was open) stay as they are; the rest comes from
    // the file.
    for (auto& [key, value] : loaded_) {
        if (!dirty_.count(key))
            values_[key] = value;
    }
    loaded_.clear();
}

void SqliteStore::writeSnapshot() {
    const std::string dest = snapshotPath();
    // One name for the copy in the making, so a start killed while writing it leaves
    // nothing the next start does not replace.
    const std::string temp = dest + ".part";
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(temp + suffix, ec);
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", db_, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // One file: the copy is never written again, so it needs no log beside it.
        std::string mode;
        ok = ok && queryText(out, "PRAGMA journal_mode=DELETE", mode) == SQLITE_OK &&
             mode == "delete";
    }
    ok = sqlite3_close(out) == SQLITE_OK && ok;
    if (ok) {
        fs::rename(temp, dest, ec);
        ok = !ec;
    }
    if (!ok) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            fs::remove(temp + suffix, ec);
        logWarn(kTag, "cannot write the last good copy \"" + dest + "\"");
    }
}

void SqliteStore::moveAside() {
    std::error_code ec;
    const std::string dest = stampedName(file_, ".damaged-");
    fs::rename(file_, dest, ec);
    if (ec)
        return;
    movedTo_ = dest;
    // The write-ahead log belongs to the damaged file: it goes with it, so the new file
    // never replays it. The shared-memory index is rebuilt from nothing.
    if (fs::exists(file_ + "-wal", ec))
        fs::rename(file_ + "-wal", dest + "-wal", ec);
    fs::remove(file_ + "-shm", ec);
}

void SqliteStore::closeDb() {
    for (sqlite3_stmt** s : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::close() {
    if ((db_ || readOnly_) && !dirty_.empty())
        flush();
    closeDb();
}

int SqliteStore::getInteger(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SqliteStore::getBool(const std::string& key) const {
    return getInteger(key) != 0;
}

void SqliteStore::setInteger(const std::string& key, int value) {
    set(key, value);
}

void SqliteStore::setBool(const std::string& key, bool value) {
    set(key, value ? 1 : 0);
}

void SqliteStore::set(const std::string& key, int value) {
    auto it = values_.find(key);
    // The game rewrites all its progress on every change; unchanged values cost nothing.
    if (it != values_.end() && it->second == value && !failing_)
        return;
    values_[key] = value;
    dirty_.insert(key);
    if (batchDepth_ == 0)
        flush();
}

void SqliteStore::commitBatch() {
    if (batchDepth_ == 0)
        return;
    if (--batchDepth_ == 0 && !dirty_.empty())
        flush();
}

bool SqliteStore::reopenForWriting() {
    std::string reason;
    if (openFile(Access::Write, reason) != OpenResult::Ok || sqlite3_db_readonly(db_, "main") == 1) {
        closeDb();
        return false;
    }
    readOnly_ = false;
    takeLoaded();
    return true;
}

bool SqliteStore::flush() {
    if (dirty_.empty())
        return true;
    if (!db_ && !(readOnly_ && reopenForWriting())) {
        if (readOnly_)
            reportWriteFailure("the file cannot be written");
        return false;
    }
    if (!runStatement(begin_)) {
        reportWriteFailure(std::string("begin: ") + sqlite3_errmsg(db_));
        return false;
    }
    for (const std::string& key : dirty_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, values_[key]);
        const bool ok = runStatement(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!ok) {
            reportWriteFailure(std::string("write: ") + sqlite3_errmsg(db_));
            if (!sqlite3_get_autocommit(db_))
                runStatement(rollback_);
            return false;
        }
    }
    if (!runStatement(commit_)) {
        reportWriteFailure(std::string("commit: ") + sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_))
            runStatement(rollback_);
        return false;
    }
    dirty_.clear();
    if (failing_) {
        failing_ = false;
        logInfo(kTag, "settings file \"" + file_ + "\" is writable again; pending values saved");
    }
    return true;
}

void SqliteStore::reportWriteFailure(const std::string& what) {
    const std::string message = "cannot save settings to \"" + file_ + "\" (" + what + "); " +
                                std::to_string(dirty_.size()) +
                                " values kept in memory, retried on the next write";
    if (failing_) {
        logDebug(kTag, message);
    } else {
        logError(kTag, message);
    }
    failing_ = true;
}

}  // namespace engine
