/*
 * Runs SQL for the store and sorts SQLite's result codes. queryInt goes through queryText, so both
 * treat a missing row as success. The statement runners reset what they step, leaving it ready for
 * reuse, while the two classifiers only look at a code and, for damage, its message.
 */
#include "engine/storage/sqlite/SqliteCalls.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine::sqlite {

int execSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A NULL column comes back as a null pointer, which std::string must not be given.
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    // The column text dies with the statement, so it is copied into out first.
    sqlite3_finalize(stmt);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, int& out) {
    std::string text;
    const int rc = queryText(db, sql, text);
    // Text without leading digits, or no row, gives 0; on an error out keeps its old value.
    if (rc == SQLITE_OK)
        out = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    return rc;
}

bool runStatement(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int upsert(sqlite3_stmt* stmt, const std::string& key, int value) {
    // SQLITE_STATIC makes no copy: key must stay alive until the bindings are cleared below.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

std::string fileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // A '?' (0x3F) becomes "%3F", so it cannot start the query early.
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

bool isDamage(int rc, const std::string& message) {
    // Extended codes keep the primary one in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (primary == SQLITE_ERROR && message.find("unsupported file format") != std::string::npos);
}

bool isRefusedWrite(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
           primary == SQLITE_AUTH;
}

}  // namespace engine::sqlite
