#pragma once
// Reading what is left of a damaged settings file: its bytes with the fixed fields of the
// header put right, opened in memory, and every row that still reads.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace engine::sqlite {

using Values = std::unordered_map<std::string, int>;
using KeyFilter = std::function<bool(std::string_view key)>;

// What one image of a database gave: whether it opened, the identity in its header and in
// its settings table, and its rows.
struct FileRows {
    bool opened = false;
    int headerId = 0;
    std::optional<int> identityRow;
    Values values;
};

std::string readWholeFile(const std::string& path);

// The bytes of a database file with the fixed fields of its header put right, for reading
// in memory: the rows of a file whose header lost a few bytes are still all there (its
// text is always UTF-8). A
// `pageSize` known from elsewhere (its write-ahead log) wins over the header's.
std::string mendedHeader(std::string bytes, std::uint32_t pageSize = 0);

// What is wrong in the header of the file at `path` that SQLite takes without a word: file
// format versions (bytes 18 and 19) other than 1 or 2, with which it refuses to write or to
// read a file that is otherwise whole, and a text encoding (bytes 56 to 59) other than
// UTF-8, the only one the store writes, with which every key reads as another. Empty when
// they are right or the file is shorter.
std::string headerFault(const std::string& path);

// Rows of the settings table that still read: a scan forwards and one backwards, each up
// to the first page that cannot be read. Only text keys the filter accepts with integer
// values that fit; never the identity row.
void readRows(sqlite3* db, const KeyFilter& filter, Values& out);

// Opens `bytes` as a database in memory, read-only, and reads its identity and rows.
FileRows readImage(const std::string& bytes, const KeyFilter& filter);

}  // namespace engine::sqlite
