#include "engine/storage/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTag = "settings";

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

bool runStatement(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

SqliteStore::~SqliteStore() {
    batchDepth_ = 0;
    close();
}

bool SqliteStore::open(const std::string& path) {
    close();
    movedTo_.clear();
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

    std::string reason;
    OpenResult result = openFile(reason);
    if (result == OpenResult::Damaged) {
        closeDb();
        moveAside();
        if (movedTo_.empty()) {
            logError(kTag, "settings file \"" + file_ + "\" is damaged (" + reason +
                               ") and cannot be moved aside; keeping settings in memory only");
            return false;
        }
        logError(kTag, "settings file \"" + file_ + "\" is damaged (" + reason +
                           "); moved it to \"" + movedTo_ + "\" and started with empty settings");
        result = openFile(reason);
    }
    if (result != OpenResult::Ok) {
        closeDb();
        logError(kTag, "cannot open settings file \"" + file_ + "\" (" + reason +
                           "); keeping settings in memory only");
        return false;
    }
    // Values set before the file was open are newer than the file's.
    if (!dirty_.empty())
        flush();
    return true;
}

SqliteStore::OpenResult SqliteStore::openFile(std::string& reason) {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, const char* step) {
        reason = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK)
        return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another process is waited for briefly, never for a whole frame.
    sqlite3_busy_timeout(db_, 50);

    // Everything that can find the file damaged runs before anything writes to it, so a
    // file moved aside keeps exactly the bytes it had.
    std::string text;
    if ((rc = queryText(db_, "PRAGMA integrity_check", text)) != SQLITE_OK) {
        return fail(rc, "integrity check");
    }
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        if (error.rfind("no such table", 0) != 0) {
            // A database of some other shape under our name: not a settings file.
            reason = "read: " + error;
            return isDamageCode(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged
                                                                   : fail(rc, "read");
        }
        rc = execSql(db_,
                     "CREATE TABLE settings("
                     "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
        if (rc != SQLITE_OK)
            return fail(rc, "create table");
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc, "read");
    }
    std::unordered_map<std::string, int> loaded;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        if (!key)
            continue;
        loaded[reinterpret_cast<const char*>(key)] = sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE)
        return fail(rc, "read");

    if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
        return fail(rc, "journal mode");
    }
    if (text != "wal") {
        logWarn(kTag, "settings file \"" + file_ + "\" runs without WAL (" + text + ")");
    }
    if ((rc = execSql(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
        return fail(rc, "synchronous");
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

    // Pending values (set while no file was open) stay as they are; the rest comes from
    // the file.
    for (auto& [key, value] : loaded) {
        if (!dirty_.count(key))
            values_[key] = value;
    }
    return OpenResult::Ok;
}

void SqliteStore::moveAside() {
    std::error_code ec;
    const std::string stamp =
        ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string dest = file_ + stamp;
    for (int n = 2; fs::exists(dest, ec); ++n)
        dest = file_ + stamp + "-" + std::to_string(n);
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
    if (db_ && !dirty_.empty())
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

bool SqliteStore::flush() {
    if (dirty_.empty())
        return true;
    if (!db_)
        return false;
    if (!runStatement(begin_)) {
        reportWriteFailure("begin");
        return false;
    }
    for (const std::string& key : dirty_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, values_[key]);
        const bool ok = runStatement(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!ok) {
            reportWriteFailure("write");
            if (!sqlite3_get_autocommit(db_))
                runStatement(rollback_);
            return false;
        }
    }
    if (!runStatement(commit_)) {
        reportWriteFailure("commit");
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

void SqliteStore::reportWriteFailure(const char* what) {
    const std::string message = std::string("cannot save settings to \"") + file_ + "\" (" + what +
                                ": " + sqlite3_errmsg(db_) + "); " + std::to_string(dirty_.size()) +
                                " values kept in memory, retried on the next write";
    if (failing_) {
        logDebug(kTag, message);
    } else {
        logError(kTag, message);
    }
    failing_ = true;
}

}  // namespace engine
