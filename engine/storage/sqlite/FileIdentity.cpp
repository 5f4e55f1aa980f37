/*
 * Makes the random number that identifies a settings database, reads the copy of it kept in a
 * table row, and judges from several readings of one file whose data it holds. checkIdentity opens
 * nothing itself, so its caller gathers the readings first.
 */
#include "engine/storage/sqlite/FileIdentity.h"

#include <sqlite3.h>

#include <random>

#include "engine/storage/sqlite/Salvage.h"

namespace engine::sqlite {

int newIdentity() {
    std::random_device random;
    // The remainder is 0 to 0x7ffffffd, so adding 1 gives 1 to 0x7ffffffe, which is positive and
    // fits an int.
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

IdentityCheck checkIdentity(const Identity& withLog, const FileRows& alone, std::optional<int> copyId) {
    using V = IdentityVerdict;
    // The rows' identity agrees with the file alone and with the copy, where they have one.
    const bool rowsOurs = withLog.row && (!alone.opened || !alone.identityRow || alone.identityRow == withLog.row) &&
                          (!copyId || copyId == withLog.row);
    // Say the row is 7 and the header 9. If the file alone also has row 7 and header 9, the
    // verdict is DamagedHeader; if its own header is 7, the 9 came with the log and the verdict is
    // Foreign.
    if (withLog.row && *withLog.row != withLog.headerId) {
        if (rowsOurs && (!alone.opened || alone.headerId == withLog.headerId))
            return {V::DamagedHeader, "the identity in its header is damaged"};
        return {V::Foreign,
                "its settings rows and its header belong to different databases (another "
                "database's write-ahead log replayed into it?)"};
    }
    // A header of 0 in the file alone proves nothing, because the first identity may still sit in
    // its own log.
    if (alone.opened && alone.headerId != 0 && alone.headerId != withLog.headerId)
        return {V::Foreign, "its write-ahead log carries another database's header"};
    // An empty withLog.row also differs from a present one, so a row that vanished under the log
    // counts too.
    if (alone.opened && alone.identityRow && withLog.row != alone.identityRow)
        return {V::Foreign, "its write-ahead log carries another database's settings rows"};
    if (copyId && withLog.headerId != *copyId)
        return {V::Foreign,
                "it is not the database the last good copy was made of (another database's "
                "write-ahead log replayed into it?)"};
    return {};
}

bool selfConsistent(const FileRows& image) {
    return !image.identityRow || *image.identityRow == image.headerId;
}

}  // namespace engine::sqlite
