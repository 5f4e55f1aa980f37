// A settings file that opened damaged or foreign, and one that cannot be written now.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/FileIdentity.h"
#include "engine/storage/sqlite/Salvage.h"
#include "engine/storage/sqlite/SideFiles.h"
#include "engine/storage/sqlite/SqliteCalls.h"
#include "engine/storage/sqlite/SqliteStore.h"

namespace engine {
using namespace engine::sqlite;
namespace fs = std::filesystem;
namespace {

// The page size in a database header (1 stands for 65536).
std::uint32_t pageSizeOf(const std::string& bytes) {
    const std::uint32_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

void merge(Values& into, const Values& from) {
    for (const auto& [key, value] : from)
        into.emplace(key, value);
}

}  // namespace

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
    if (!log.replayed.empty() && snapshot_.present) {
        // The log's frames over the last good copy, a page-for-page image of the file as
        // the run that wrote the log began: the last run's rows also when the file lost
        // pages the log did not rewrite (emptied, cut short). Taken only when the image has
        // the copy's identity in its header and its rows, so never from a foreign log.
        const std::string copy = readWholeFile(snapshotPath());
        if (copy.size() >= 100 && pageSizeOf(copy) == log.pageSize) {
            const FileRows copyAlone = readImage(mendedHeader(copy), nullptr);
            const std::string withLog = applyWalLog(copy, logAtOpen_.bytes, log);
            const FileRows image = readImage(mendedHeader(withLog, log.pageSize), keyFilter_);
            if (image.opened && copyAlone.identityRow && image.identityRow == copyAlone.identityRow &&
                image.headerId == snapshot_.id)
                merge(rows, image.values);
        }
    }
    if (!foreignContent && headerFault(file_).empty()) {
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
    const bool own = snapshot_.present
                         ? alone.headerId == snapshot_.id || alone.identityRow == snapshot_.id
                         : selfConsistent(alone);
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

}  // namespace engine
