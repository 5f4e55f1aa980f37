#include "engine/storage/sqlite/SqliteStore.h"

// Sections, in order:
//   opening        open(), what it does before and after the checks, a folder in use
//   checks         openFile(): integrity, rows, identity, whether the table takes writes
//   recovery       a damaged or foreign file: salvage, last good copy, a new file
//   read-only      a file that can be read but not written now
//   values         reads, writes, batches and the transaction that saves them
//
// The pieces it builds on: SqliteCalls (SQLite one-liners), WalLog (the write-ahead log
// read by itself), Salvage (damaged files read in memory), FileIdentity, LastGoodCopy,
// SideFiles (files moved or kept aside) and FolderLock.

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/FileIdentity.h"
#include "engine/storage/sqlite/LastGoodCopy.h"
#include "engine/storage/sqlite/Salvage.h"
#include "engine/storage/sqlite/SideFiles.h"
#include "engine/storage/sqlite/SqliteCalls.h"

namespace engine {
namespace fs = std::filesystem;
using namespace engine::sqlite;
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A key no game writes, for trying whether the table takes a new row.
constexpr const char* kProbeKey = "store.probe";

// A write past a file-size limit raises SIGXFSZ, whose default action ends the process
// without a word. Ignored, the write fails with EFBIG like any full disk. A handler the
// host installed is left alone.
void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        signal(SIGXFSZ, SIG_IGN);
}

bool runStatement(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int upsert(sqlite3_stmt* stmt, const std::string& key, int value) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// A stored integer as the nearest 32-bit one: never its low 32 bits.
int saturated(sqlite3_int64 v) {
    return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

void merge(sqlite::Values& into, const sqlite::Values& from) {
    for (const auto& [key, value] : from)
        into.emplace(key, value);
}

}  // namespace

// ---- opening ---------------------------------------------------------------------------

SqliteStore::~SqliteStore() {
    batchDepth_ = 0;
    close();
}

bool SqliteStore::open(const std::string& path) {
    close();
    resetForOpen();
    ignoreFileSizeSignal();
    if (!resolvePath(path))
        return false;
    if (lock_.acquire(lockPath()) == FolderLock::State::TakenElsewhere)
        return openInUseElsewhere();
    std::error_code ec;
    prepareFolder(fs::exists(file_, ec));
    inspectLog();

    std::string reason;
    OpenResult result = OpenResult::Damaged;
    if (logAtOpen_.headerDamaged) {
        reason = "the header of its write-ahead log is damaged; the last saves are read from "
                 "the log's frames";
    } else {
        result = openFile(Access::Write, reason, ContentCheck::Own);
    }
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        recover(reason, result);
        snapshot_ = {};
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
    return finishOpen();
}

void SqliteStore::resetForOpen() {
    movedTo_.clear();
    damagedLog_.clear();
    readOnly_ = false;
    inUseElsewhere_ = false;
    failing_ = false;
    salvaged_ = restored_ = 0;
    logAtOpen_ = {};
    snapshot_ = {};
}

bool SqliteStore::resolvePath(const std::string& path) {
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
    return true;
}

void SqliteStore::prepareFolder(bool fileExists) {
    std::error_code ec;
    if (!fileExists && fs::exists(logOf(file_), ec)) {
        // A log without its database would be replayed into the new, empty one.
        const std::string dest = moveOrphanLog(file_);
        logWarn(kTag, "moved the write-ahead log \"" + logOf(file_) +
                          "\", which has no database, to \"" + dest + "\"");
    }
    if (lock_.held())
        removeUnfinishedCopies(snapshotPath());
    // A missing file is a first start (or progress the player removed): no copy applies.
    if (fileExists) {
        LastGoodCopy copy = readLastGoodCopy(snapshotPath());
        snapshot_ = {copy.ok, copy.headerId, std::move(copy.values)};
    }
}

void SqliteStore::inspectLog() {
    std::error_code ec;
    if (!fs::exists(logOf(file_), ec))
        return;
    logAtOpen_.bytes = readWholeFile(logOf(file_));
    logAtOpen_.log = readWalLog(logAtOpen_.bytes);
    const WalLog& log = logAtOpen_.log;
    logAtOpen_.headerDamaged = log.headerMended && !log.replayed.empty();
    if (!log.dropsCommits() && !logAtOpen_.headerDamaged)
        return;
    damagedLog_ = keepDamagedLog(file_, logAtOpen_.bytes);
    const std::string kept = damagedLog_.empty() ? "it cannot be kept aside"
                                                 : "it is kept as it was in \"" + damagedLog_ + "\"";
    if (logAtOpen_.headerDamaged) {
        // Salvage reads its frames (the file is set aside as damaged).
        logError(kTag, "the write-ahead log of settings file \"" + file_ + "\" has a damaged header; " + kept);
        return;
    }
    // SQLite replays the log up to the damaged frame and silently drops the rest.
    logError(kTag, "the write-ahead log of settings file \"" + file_ + "\" is damaged at frame " +
                       std::to_string(log.damagedFrame + 1) + " of " + std::to_string(log.frameCount) +
                       ": the " + std::to_string(log.droppedCommits) + " saves after it (" +
                       std::to_string(log.droppedFrames) + " pages) are dropped; " + kept);
}

bool SqliteStore::finishOpen() {
    takeLoaded();
    // Values set before the file was open are newer than the file's.
    if (!dirty_.empty())
        flush();
    if (dirty_.empty())
        writeLastGoodCopy(db_, snapshotPath());
    return true;
}

bool SqliteStore::openInUseElsewhere() {
    // The other game writes this file: read what it has saved, write nothing, set nothing
    // aside. What this game does stays in memory.
    inUseElsewhere_ = true;
    std::error_code ec;
    std::string reason;
    if (fs::exists(file_, ec) && openFile(Access::ReadOnly, reason) == OpenResult::Ok)
        takeLoaded();
    closeDb();
    return false;
}

// ---- checks ----------------------------------------------------------------------------

SqliteStore::OpenResult SqliteStore::openFile(Access access, std::string& reason, ContentCheck check) {
    loaded_ = {};
    if (reason = headerVersionFault(file_); !reason.empty())
        return OpenResult::Damaged;
    if (const int rc = connect(access); rc != SQLITE_OK) {
        reason = std::string("open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isDamage(rc, reason) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Everything that can find the file damaged runs before anything writes to it.
    const OpenResult read = readSettings(reason);
    if (read != OpenResult::Ok || access != Access::Write)
        return read;
    if (check == ContentCheck::Own && !isOwnContent(reason))
        return OpenResult::Foreign;
    return acceptForWriting(reason);
}

int SqliteStore::connect(Access access) {
    const bool write = access == Access::Write;
    const std::string name =
        write ? file_ : fileUri(file_, access == Access::ReadOnly ? "mode=ro" : "immutable=1");
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                            : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another process is waited for briefly, never for a whole frame.
    sqlite3_busy_timeout(db_, 50);
    // Until the file is accepted, closing it must not copy its log into it: a file moved
    // aside keeps exactly the bytes it had, and a foreign log never reaches the database.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
}

SqliteStore::OpenResult SqliteStore::readSettings(std::string& reason) {
    auto failed = [&](int rc, const char* step) {
        reason = std::string(step) + ": " + sqlite3_errmsg(db_);
        return isDamage(rc, sqlite3_errmsg(db_)) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    std::string text;
    int rc;
    if ((rc = queryText(db_, "PRAGMA integrity_check", text)) != SQLITE_OK)
        return failed(rc, "integrity check");
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Damaged;
    }
    if ((rc = queryInt(db_, "PRAGMA user_version", loaded_.headerId)) != SQLITE_OK)
        return failed(rc, "read");
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db_);
        if (error.rfind("no such table", 0) != 0) {
            // A database of some other shape under our name: not a settings file.
            reason = "read: " + error;
            return isDamage(rc, error) || (rc & 0xff) == SQLITE_ERROR ? OpenResult::Damaged
                                                                      : failed(rc, "read");
        }
        int tables = 0;
        if ((rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
            return failed(rc, "read");
        if (tables > 0) {
            reason = "read: a database without settings";
            return OpenResult::Damaged;
        }
        return OpenResult::Ok;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!key)
            continue;
        const int value = saturated(sqlite3_column_int64(select, 1));
        if (isIdentityKey(key)) {
            loaded_.identityRow = value;
        } else {
            loaded_.values[key] = value;
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? OpenResult::Ok : failed(rc, "read");
}

bool SqliteStore::isOwnContent(std::string& reason) const {
    // With a log replayed, the file alone says whose the file is.
    if (!logAtOpen_.log.replayed.empty()) {
        const FileRows alone = readImage(mendedHeader(readWholeFile(file_)), nullptr);
        const std::string conflict = identityConflict({loaded_.headerId, loaded_.identityRow}, &alone);
        if (!conflict.empty()) {
            reason = conflict;
            return false;
        }
    } else if (const std::string conflict = identityConflict({loaded_.headerId, loaded_.identityRow}, nullptr);
               !conflict.empty()) {
        reason = conflict;
        return false;
    }
    if (!snapshot_.present)
        return true;
    if (loaded_.headerId != snapshot_.id) {
        reason = "it is not the database the last good copy was made of (another database's "
                 "write-ahead log replayed into it?)";
        return false;
    }
    // Keys are never removed: every key of the copy is still there.
    for (const auto& [key, value] : snapshot_.values) {
        if (!loaded_.values.count(key)) {
            reason = "the key \"" + key + "\" of the last good copy is missing";
            return false;
        }
    }
    return true;
}

SqliteStore::OpenResult SqliteStore::takesOurWrites(std::string& reason) {
    // Tried in a transaction that is rolled back, before the file is changed in any way: a
    // table that refuses the upsert (no unique key, a view, a virtual table, a trigger that
    // aborts) belongs to another program.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = execSql(db_, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) {
            rc = upsert(stmt, kProbeKey, 0);
            if (rc == SQLITE_DONE)
                rc = upsert(stmt, kIdentityKey, loaded_.identityRow.value_or(loaded_.headerId));
            execSql(db_, "ROLLBACK");
        }
    }
    const std::string error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return OpenResult::Ok;
    if (isRefusedWrite(rc)) {
        reason = "its settings table cannot take the game's writes: " + error;
        return OpenResult::Damaged;
    }
    reason = "write: " + error;
    return isDamage(rc, error) ? OpenResult::Damaged : OpenResult::Unavailable;
}

SqliteStore::OpenResult SqliteStore::acceptForWriting(std::string& reason) {
    auto failed = [&](int rc, const char* step) {
        reason = std::string(step) + ": " + sqlite3_errmsg(db_);
        return isDamage(rc, sqlite3_errmsg(db_)) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    int tables = 0;
    int rc = queryInt(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", tables);
    if (rc != SQLITE_OK)
        return failed(rc, "read");
    if (tables > 0) {
        if (const OpenResult r = takesOurWrites(reason); r != OpenResult::Ok)
            return r;
    }
    // Accepted: from here on the file is written.
    rc = execSql(db_,
                 "CREATE TABLE IF NOT EXISTS settings("
                 "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK)
        return failed(rc, "create table");
    std::string mode;
    if ((rc = queryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK)
        return failed(rc, "journal mode");
    if (mode != "wal")
        logWarn(kTag, "settings file \"" + file_ + "\" runs without WAL (" + mode + ")");
    if ((rc = execSql(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return failed(rc, "synchronous");
    if (loaded_.headerId == 0) {
        // The file's identity: a log or a file from another database carries another one.
        loaded_.headerId = newIdentity();
        const std::string sql = "PRAGMA user_version=" + std::to_string(loaded_.headerId);
        if ((rc = execSql(db_, sql.c_str())) != SQLITE_OK)
            return failed(rc, "identity");
    }
    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr)) != SQLITE_OK ||
        (rc = sqlite3_prepare_v2(db_, "ROLLBACK", -1, &rollback_, nullptr)) != SQLITE_OK) {
        return failed(rc, "prepare");
    }
    // The same identity as a row: a log of another file's rows lacks it. Files made before
    // the row existed get it now.
    if (loaded_.identityRow != loaded_.headerId) {
        if ((rc = upsert(upsert_, kIdentityKey, loaded_.headerId)) != SQLITE_DONE)
            return failed(rc, "identity");
        loaded_.identityRow = loaded_.headerId;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

// ---- recovery --------------------------------------------------------------------------

SqliteStore::Values SqliteStore::salvage(bool foreignContent) const {
    Values rows;
    const WalLog& log = logAtOpen_.log;
    const std::string fileBytes = readWholeFile(file_);
    if (!foreignContent && !log.replayed.empty()) {
        // The log's frames over the file, its header mended: the newest rows, also when
        // SQLite cannot read the header of the file or of the log.
        const std::string withLog = applyWalLog(fileBytes, logAtOpen_.bytes, log);
        const FileRows image = readImage(mendedHeader(withLog, log.pageSize), keyFilter_);
        if (image.opened)
            merge(rows, image.values);
    }
    if (!foreignContent) {
        // The file as SQLite sees it, with its log.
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
    const FileRows alone = readImage(mendedHeader(fileBytes), keyFilter_);
    const bool own = snapshot_.present ? alone.headerId == snapshot_.id : selfConsistent(alone);
    if (alone.opened && (!foreignContent || own))
        merge(rows, alone.values);
    return rows;
}

void SqliteStore::recover(const std::string& reason, OpenResult kind) {
    closeDb();
    const Values rows = salvage(kind == OpenResult::Foreign);
    auto keep = [&](const std::string& key, int value, int& counter) {
        if (dirty_.count(key))
            return;
        values_[key] = value;
        dirty_.insert(key);
        ++counter;
    };
    for (const auto& [key, value] : rows)
        keep(key, value, salvaged_);
    for (const auto& [key, value] : snapshot_.values) {
        if (!rows.count(key))
            keep(key, value, restored_);
    }
    const std::string what = "settings file \"" + file_ + "\" is " +
                             (kind == OpenResult::Foreign ? "foreign" : "damaged") + " (" + reason + ")";
    const std::string recovered = "recovered " + std::to_string(salvaged_) + " values from it and " +
                                  std::to_string(restored_) + " from the last good copy";
    movedTo_ = moveAsideWithLog(file_);
    logAtOpen_ = {};
    if (movedTo_.empty()) {
        logError(kTag, what + " and cannot be moved aside; " + recovered +
                           "; keeping settings in memory only");
        return;
    }
    std::string again;
    if (openFile(Access::Write, again) != OpenResult::Ok) {
        closeDb();
        logError(kTag, what + "; moved it to \"" + movedTo_ + "\"; " + recovered +
                           "; cannot make a new file (" + again + "), keeping settings in memory only");
        return;
    }
    logError(kTag, what + "; moved it to \"" + movedTo_ + "\" and " + recovered);
}

// ---- read-only -------------------------------------------------------------------------

bool SqliteStore::openReadOnly(std::string& reason) {
    std::error_code ec;
    const auto logSize = fs::file_size(logOf(file_), ec);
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

// ---- values ----------------------------------------------------------------------------

void SqliteStore::takeLoaded() {
    // Pending values (set while no file was open) stay as they are; the rest comes from
    // the file.
    for (auto& [key, value] : loaded_.values) {
        if (!dirty_.count(key))
            values_[key] = value;
    }
    loaded_.values.clear();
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
    lock_.release();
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
    if (!db_ && !(readOnly_ && reopenForWriting())) {
        if (readOnly_)
            reportWriteFailure("the file cannot be written");
        return false;
    }
    if (!writePending())
        return false;
    dirty_.clear();
    if (failing_) {
        failing_ = false;
        logInfo(kTag, "settings file \"" + file_ + "\" is writable again; pending values saved");
    }
    return true;
}

bool SqliteStore::writePending() {
    if (!runStatement(begin_)) {
        reportWriteFailure(std::string("begin: ") + sqlite3_errmsg(db_));
        return false;
    }
    auto undo = [&](const char* step) {
        reportWriteFailure(std::string(step) + ": " + sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_))
            runStatement(rollback_);
        return false;
    };
    for (const std::string& key : dirty_) {
        if (upsert(upsert_, key, values_[key]) != SQLITE_DONE)
            return undo("write");
    }
    if (!runStatement(commit_))
        return undo("commit");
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
