#pragma once
// The copy of the settings file kept beside it after every start whose file passed its
// checks ("<file>.last-good"): one file in rollback-journal mode, made with SQLite's backup
// interface under a temporary name of its own and renamed into place.

#include <string>

#include "engine/storage/sqlite/Salvage.h"

struct sqlite3;

namespace engine::sqlite {

struct LastGoodCopy {
    bool ok = false;  // found, and it passed its own integrity check
    int headerId = 0;
    Values values;    // every row but the identity row
};

// The copy at `path`; not ok when it is missing or does not pass its check (said in the log
// when it exists).
LastGoodCopy readLastGoodCopy(const std::string& path);

// Writes `db` to `path`. A temporary name unique to this call, so that two starts never
// share one; false (and said in the log) when it cannot be written.
bool writeLastGoodCopy(sqlite3* db, const std::string& path);

// Removes the temporary copies that starts killed while writing one left beside `path`.
// Only while the folder's lock is held: no other start can be writing one then.
void removeUnfinishedCopies(const std::string& path);

}  // namespace engine::sqlite
