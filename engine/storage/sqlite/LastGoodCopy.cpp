/*
 * Writes a spare copy of an open database and reads it back. Writing fills and closes a temporary
 * file, then renames it into place, so a failed backup leaves the earlier copy as it was. Reading
 * collects the rows after an integrity check; a caller must look at ok first, because headerId and
 * values may be partly filled when it is false.
 */
#include "engine/storage/sqlite/LastGoodCopy.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/FileIdentity.h"
#include "engine/storage/sqlite/SqliteCalls.h"

namespace engine::sqlite {
namespace fs = std::filesystem;
namespace {

// The temporary copy's name: the copy's, this, the process and a random number.
constexpr const char* kPartSuffix = ".part";
constexpr const char* kSideSuffixes[] = {"", "-journal", "-wal", "-shm"};

std::string uniquePartName(const std::string& path) {
    std::random_device random;
    return path + kPartSuffix + "-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

// Errors are ignored: most side files will not exist, and the empty suffix stands for the file
// itself.
void removeWithSideFiles(const std::string& file) {
    std::error_code ec;
    for (const char* suffix : kSideSuffixes)
        fs::remove(file + suffix, ec);
}

bool backUp(sqlite3* db, const std::string& temp) {
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &out,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(out, "main", db, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        // The finish call stands before "&& ok" so that it runs, and frees the backup, even after
        // a failed step; on null it does nothing.
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // One file: the copy is never written again, so it needs no log beside it.
        std::string mode;
        ok = ok && queryText(out, "PRAGMA journal_mode=DELETE", mode) == SQLITE_OK && mode == "delete";
    }
    // Closed even when opening failed, since SQLite may hand out a handle then too. A close that
    // fails also fails the backup.
    return sqlite3_close(out) == SQLITE_OK && ok;
}

}  // namespace

LastGoodCopy readLastGoodCopy(const std::string& path) {
    LastGoodCopy copy;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return copy;
    sqlite3* db = nullptr;
    // With immutable=1 SQLite takes no locks and looks for no log. That suits a file that is
    // replaced by rename and not changed in place.
    const std::string uri = fileUri(path, "immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        std::string check;
        if (queryText(db, "PRAGMA integrity_check", check) == SQLITE_OK && check == "ok" &&
            queryInt(db, "PRAGMA user_version", copy.headerId) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr) == SQLITE_OK) {
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                    if (key && !isIdentityKey(key))
                        copy.values[key] = sqlite3_column_int(stmt, 1);
                }
                // Any other code means the scan broke off early, so the rows gathered so far do
                // not count as a copy.
                copy.ok = rc == SQLITE_DONE;
            }
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close_v2(db);
    if (!copy.ok)
        logWarn(kTag, "the last good copy \"" + path + "\" cannot be read; it is not used");
    return copy;
}

bool writeLastGoodCopy(sqlite3* db, const std::string& path) {
    const std::string temp = uniquePartName(path);
    bool ok = backUp(db, temp);
    std::error_code ec;
    if (ok) {
        // The temporary name only extends the path, so both are in one folder and the rename
        // replaces the old copy in a single step.
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        removeWithSideFiles(temp);
        logWarn(kTag, "cannot write the last good copy \"" + path + "\"");
    }
    return ok;
}

void removeUnfinishedCopies(const std::string& path) {
    const fs::path copy(path);
    // For "s.db.last-good" the prefix is "s.db.last-good.part", which also matches the side files
    // of a temporary copy, such as "s.db.last-good.part-12-34-journal".
    const std::string prefix = copy.filename().string() + kPartSuffix;
    std::error_code ec;
    fs::directory_iterator it(copy.parent_path().empty() ? fs::path(".") : copy.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec, which ends the loop, so that one file that cannot be removed does
        // not stop the rest.
        std::error_code kind;
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(kind))
            fs::remove(it->path(), kind);
    }
}

}  // namespace engine::sqlite
