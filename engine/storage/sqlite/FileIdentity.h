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

// Whether the file as read with its log is this file: `alone` is the database file read
// without its log (not opened when there is no log or it cannot be read), `copyId` the
// identity of the last good copy when there is one.
//   Own          nothing says otherwise;
//   ForeignLog   the log (or the file) is another database's: its header or its rows carry
//                another identity;
//   DamagedHeader only the header's number is wrong, the rows' identity is ours: a damaged
//                header, salvaged like any damage.
enum class IdentityVerdict { Own, Foreign, DamagedHeader };
struct IdentityCheck {
    IdentityVerdict verdict = IdentityVerdict::Own;
    std::string reason;
};
IdentityCheck checkIdentity(const Identity& withLog, const FileRows& alone, std::optional<int> copyId);

// Whether an image's two identities agree (or it has no row yet).
bool selfConsistent(const FileRows& image);

}  // namespace engine::sqlite
