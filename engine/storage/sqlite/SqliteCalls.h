#pragma once
// Small wrappers of SQLite's C interface shared by the store's files: one-row queries,
// file URIs, and what a result code says about the file.

#include <string>

struct sqlite3;

namespace engine::sqlite {

// The one statement the store reads every row with.
inline constexpr const char* kSelectAll = "SELECT key, value FROM settings";

int execSql(sqlite3* db, const char* sql);
// Runs a statement that returns one text row (a PRAGMA) and gives that text ("" for none).
int queryText(sqlite3* db, const char* sql, std::string& out);
int queryInt(sqlite3* db, const char* sql, int& out);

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
