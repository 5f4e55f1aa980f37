// The checks every start makes of the settings file before it writes to it.
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/FileIdentity.h"
#include "engine/storage/sqlite/Salvage.h"
#include "engine/storage/sqlite/SqliteCalls.h"
#include "engine/storage/sqlite/SqliteStore.h"

namespace engine {
using namespace engine::sqlite;
namespace {

// A key no game writes, for trying whether the table takes a new row.
constexpr const char* kProbeKey = "store.probe";

// A stored integer as the nearest 32-bit one: never its low 32 bits.
int saturated(sqlite3_int64 v) {
    return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

}  // namespace

SqliteStore::OpenResult SqliteStore::openFile(Access access, std::string& reason, ContentCheck check) {
    loaded_ = {};
    if (reason = headerFault(file_); !reason.empty())
        return OpenResult::Damaged;
    if (const int rc = connect(access); rc != SQLITE_OK) {
        reason = std::string("open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return isDamage(rc, reason) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // Everything that can find the file damaged runs before anything writes to it.
    const OpenResult read = readSettings(reason);
    if (read != OpenResult::Ok || access != Access::Write)
        return read;
    if (check == ContentCheck::Own) {
        if (const OpenResult own = checkOwnContent(reason); own != OpenResult::Ok)
            return own;
    }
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

SqliteStore::OpenResult SqliteStore::checkOwnContent(std::string& reason) const {
    const Identity read{.headerId = loaded_.headerId, .row = loaded_.identityRow};
    // With a log replayed, the file alone says whose the file is.
    FileRows alone;
    if (!logAtOpen_.log.replayed.empty())
        alone = readImage(mendedHeader(readWholeFile(file_)), nullptr);
    const std::optional<int> copyId = snapshot_.present ? std::optional<int>(snapshot_.id) : std::nullopt;
    const IdentityCheck identity = checkIdentity(read, alone, copyId);
    if (identity.verdict != IdentityVerdict::Own) {
        reason = identity.reason;
        return identity.verdict == IdentityVerdict::Foreign ? OpenResult::Foreign : OpenResult::Damaged;
    }
    // Keys are never removed: every key of the copy is still there.
    for (const auto& [key, value] : snapshot_.values) {
        if (!loaded_.values.count(key)) {
            reason = "the key \"" + key + "\" of the last good copy is missing";
            return OpenResult::Foreign;
        }
    }
    return OpenResult::Ok;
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

}  // namespace engine
