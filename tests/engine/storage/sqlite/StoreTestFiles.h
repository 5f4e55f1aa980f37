#pragma once
// What the settings-store tests and the damage run share: reading and writing a file's bytes,
// patching bytes in place, emptying a folder, another database's log, and the warnings the
// store logs.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace lumo::storetest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Writes `bytes` over the file's bytes from `at` on.
inline void patch(const fs::path& file, size_t at, const std::string& bytes) {
    std::string b = readFile(file);
    b.replace(at, bytes.size(), bytes);
    writeFile(file, b);
}

// Empties the folder (made when missing).
inline void freshFolder(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// The write-ahead log of another database, as a kill leaves it: never copied into its file.
// The database is made in `folder` (which must be empty) with a settings table holding
// `rows` (an SQL list of values, e.g. "('coin', 7)"); `after` is run next when given (SQL of
// the commits that should stand only in the log). Returns the log's bytes.
inline std::string foreignLiveLog(const fs::path& folder, const std::string& rows,
                                  const std::string& after = "") {
    const fs::path file = folder / "settings.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string make =
        "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, "
        "value INTEGER NOT NULL) WITHOUT ROWID; INSERT INTO settings VALUES" + rows;
    sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr);
    if (!after.empty())
        sqlite3_exec(db, after.c_str(), nullptr, nullptr, nullptr);
    std::string log = readFile(file.string() + "-wal");
    sqlite3_close(db);
    return log;
}

// Collects the warnings and errors logged while it lives, then puts the previous sink back.
class Warnings {
public:
    Warnings()
        : old_(engine::setLogSink(
              [this](engine::LogLevel level, std::string_view, std::string_view message) {
                  if (level >= engine::LogLevel::Warn)
                      lines_.emplace_back(message);
              })) {}
    ~Warnings() { engine::setLogSink(std::move(old_)); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    [[nodiscard]] std::vector<std::string>& lines() { return lines_; }

private:
    std::vector<std::string> lines_;
    engine::LogSink old_;
};

}  // namespace lumo::storetest
