/*
 * Gets rows out of a database that may be damaged. mendedHeader repairs a copy of the bytes, and
 * readImage loads such bytes into an in-memory database and collects the identity and rows, so the
 * file on disk is not touched. readRows also works on any open connection, and headerFault looks
 * at the raw header without SQLite.
 */
#include "engine/storage/sqlite/Salvage.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/storage/sqlite/FileIdentity.h"
#include "engine/storage/sqlite/SqliteCalls.h"

namespace engine::sqlite {

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string mendedHeader(std::string bytes, std::uint32_t pageSize) {
    if (bytes.size() < 100)
        return bytes;
    // Sixteen bytes take in the literal's closing zero, which belongs to the format's magic
    // string.
    std::memcpy(bytes.data(), "SQLite format 3", 16);
    auto u16 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    };
    if (pageSize >= 512 && pageSize <= 65536) {
        // The field is big-endian: 4096 is stored as 0x10 0x00, while 65536 does not fit two bytes
        // and is stored as 0x00 0x01.
        bytes[16] = static_cast<char>(pageSize == 65536 ? 0 : pageSize >> 8);
        bytes[17] = static_cast<char>(pageSize == 65536 ? 1 : 0);
    } else if (const unsigned header = u16(16);
               header != 1 && (header < 512 || (header & (header - 1)) != 0)) {
        bytes[16] = 0x10;  // 4096, SQLite's default
        bytes[17] = 0;
    }
    bytes[18] = bytes[19] = 1;  // read as a rollback-journal file: there is no log in memory
    // The file format fixes these three payload fractions at 64, 32 and 32, so no other values can
    // be right.
    bytes[21] = 64;
    bytes[22] = 32;
    bytes[23] = 32;
    std::memset(bytes.data() + 28, 0, 4);  // size in pages: taken from the length instead
    // The schema format is a big-endian number from 1 to 4, so its first three bytes must be 0;
    // anything else becomes 4.
    if (const unsigned char f = bytes[47]; bytes[44] || bytes[45] || bytes[46] || f < 1 || f > 4) {
        std::memset(bytes.data() + 44, 0, 4);
        bytes[47] = 4;
    }
    std::memset(bytes.data() + 56, 0, 4);
    bytes[59] = 1;
    return bytes;
}

std::string headerFault(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[60];
    if (!in.read(header, sizeof header))
        return {};
    const int write = static_cast<unsigned char>(header[18]);
    const int read = static_cast<unsigned char>(header[19]);
    if (write < 1 || write > 2 || read < 1 || read > 2)
        return "header: file format versions " + std::to_string(write) + " and " + std::to_string(read);
    if (header[56] || header[57] || header[58] || header[59] != 1)
        return "header: a text encoding other than UTF-8";
    return {};
}

void readRows(sqlite3* db, const KeyFilter& filter, Values& out) {
    // A failed step ends a scan. With keys a, b, c, d and c unreadable, the first scan gives a and
    // b and the second gives d.
    for (const char* sql : {kSelectAll, "SELECT key, value FROM settings ORDER BY key DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT ||
                sqlite3_column_type(stmt, 1) != SQLITE_INTEGER)
                continue;
            // Read as 64 bits so that the range check sees the real number: sqlite3_column_int
            // would cut 4294967297 down to 1.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (!key || v < INT_MIN || v > INT_MAX || isIdentityKey(key) || (filter && !filter(key)))
                continue;
            // emplace keeps an entry that is already there, so a key met by both scans keeps the
            // value from the first.
            out.emplace(key, static_cast<int>(v));
        }
        sqlite3_finalize(stmt);
    }
}

FileRows readImage(const std::string& bytes, const KeyFilter& filter) {
    FileRows out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        !bytes.empty()) {
        // The buffer must come from SQLite's allocator, because FREEONCLOSE hands it over to be
        // freed by SQLite, also when sqlite3_deserialize fails.
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
        if (copy) {
            std::memcpy(copy, bytes.data(), bytes.size());
            const int rc = sqlite3_deserialize(
                db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                static_cast<sqlite3_int64>(bytes.size()),
                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
            if (rc == SQLITE_OK) {
                // opened tells whether the header's number could be read; the identity row and the
                // other rows are tried either way.
                out.opened = queryInt(db, "PRAGMA user_version", out.headerId) == SQLITE_OK;
                out.identityRow = readIdentityRow(db);
                readRows(db, filter, out.values);
            }
        }
    }
    sqlite3_close_v2(db);
    return out;
}

}  // namespace engine::sqlite
