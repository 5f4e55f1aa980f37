#pragma once
// Small wrappers of SQLite's C interface shared by the store's files: one-row queries,
// file URIs, and what a result code says about the file.

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

// The tag of the store's lines in the log.
inline constexpr const char* kTag = "settings";
// The one statement the store reads every row with, and the one it writes every row with.
inline constexpr const char* kSelectAll = "SELECT key, value FROM settings";
inline constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

int execSql(sqlite3* db, const char* sql);
// Runs a statement that returns one text row (a PRAGMA) and gives that text ("" for none).
int queryText(sqlite3* db, const char* sql, std::string& out);
int queryInt(sqlite3* db, const char* sql, int& out);
// Steps a prepared statement once and resets it; true when it ran.
bool runStatement(sqlite3_stmt* stmt);
// Runs the prepared kUpsert for one key; SQLITE_DONE when it was written.
int upsert(sqlite3_stmt* stmt, const std::string& key, int value);

// A file name as an SQLite URI, so that query parameters (read-only, immutable) can be given.
std::string fileUri(const std::string& path, const char* query);

// The error says the file itself is bad, as opposed to the disk, a lock or permissions: a
// damaged page, something that is not a database, or a header the library refuses
// ("unsupported file format": a schema format number it does not know).
bool isDamage(int rc, const std::string& message);
// The error says the settings table cannot take our writes whatever the disk does: no
// unique key to upsert on, a view, a virtual table, a trigger that aborts.
bool isRefusedWrite(int rc);

}  // namespace engine::sqlite
