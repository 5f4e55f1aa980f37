#pragma once
// Each settings file has a random identity, set when the file is made, kept twice: in the
// header (PRAGMA user_version, page 1) and as a row of the settings table. A write-ahead
// log of another database replayed into ours changes one of them, whichever pages it
// carries: a header page gives another header id; pages of rows give a table without our
// row, or with another's. Files made before the row existed get it at their next start.

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine::sqlite {

struct FileRows;

// The settings table's row with the identity; no game key looks like it.
inline constexpr const char* kIdentityKey = "store.identity";
inline bool isIdentityKey(std::string_view key) {
    return key == kIdentityKey;
}

// A fresh identity, never 0 (0 is a file that has none yet).
int newIdentity();

// The identity row of the settings table; none when the row or the table is missing.
std::optional<int> readIdentityRow(sqlite3* db);

// Both identities of the file as SQLite reads it (with its log), and of the file alone.
struct Identity {
    int headerId = 0;
    std::optional<int> row;
};

// Why the file as read with its log is not this file (its log came from another database);
// empty when nothing says so. `alone` is the database file read without its log, when it
// could be read.
std::string identityConflict(const Identity& withLog, const FileRows* alone);

// Whether an image's two identities agree (or it has no row yet).
bool selfConsistent(const FileRows& image);

}  // namespace engine::sqlite
