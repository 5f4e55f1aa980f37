#include "engine/storage/sqlite/SqliteStore.h"

// The store in three files:
//   SqliteStore.cpp          opening: open(), what it does before and after the checks, a
//                            folder in use elsewhere; values: reads, writes, batches and the
//                            transaction that saves them
//   SqliteStoreChecks.cpp    openFile(): integrity, rows, identity, whether the table takes
//                            our writes, and accepting the file for writing
//   SqliteStoreRecovery.cpp  a damaged or foreign file (salvage, last good copy, a new
//                            file), and a file that can be read but not written now
//
// The pieces they build on: SqliteCalls (SQLite one-liners), WalLog (the write-ahead log
// read by itself), Salvage (damaged files read in memory), FileIdentity, LastGoodCopy,
// SideFiles (files moved or kept aside) and FolderLock.

#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/LastGoodCopy.h"
#include "engine/storage/sqlite/Salvage.h"
#include "engine/storage/sqlite/SideFiles.h"
#include "engine/storage/sqlite/SqliteCalls.h"

namespace engine {
namespace fs = std::filesystem;
using namespace engine::sqlite;
namespace {


// A write past a file-size limit raises SIGXFSZ, whose default action ends the process
// without a word. Ignored, the write fails with EFBIG like any full disk. A handler the
// host installed is left alone.
void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        signal(SIGXFSZ, SIG_IGN);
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
        snapshot_ = {.present = copy.ok, .id = copy.headerId, .values = std::move(copy.values)};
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
