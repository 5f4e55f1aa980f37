#include "engine/storage/sqlite/FileIdentity.h"

#include <sqlite3.h>

#include <random>

#include "engine/storage/sqlite/Salvage.h"

namespace engine::sqlite {

int newIdentity() {
    std::random_device random;
    return static_cast<int>(random() % 0x7ffffffe) + 1;
}

std::optional<int> readIdentityRow(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<int> id;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, kIdentityKey, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
            id = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return id;
}

std::string identityConflict(const Identity& withLog, const FileRows* alone) {
    if (withLog.row && *withLog.row != withLog.headerId)
        return "its settings rows and its header belong to different databases (another "
               "database's write-ahead log replayed into it?)";
    if (!alone || !alone->opened)
        return {};
    if (alone->headerId != 0 && alone->headerId != withLog.headerId)
        return "its write-ahead log carries another database's header";
    if (alone->identityRow && withLog.row != alone->identityRow)
        return "its write-ahead log carries another database's settings rows";
    return {};
}

bool selfConsistent(const FileRows& image) {
    return !image.identityRow || *image.identityRow == image.headerId;
}

}  // namespace engine::sqlite
