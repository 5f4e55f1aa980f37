// Damaged and foreign settings files that must keep the player's progress: the last run's
// values that live only in the write-ahead log, a header the library refuses, a log of
// another database, a settings table that cannot take our writes. Each case builds a file
// with known values, damages it and opens the store on it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;
using engine::SqliteStore;

constexpr int kCoins = 500;      // in the database file
constexpr int kLastRun = 600;    // written by the last run, only in its log

using lumo::storetest::foreignLiveLog;
using lumo::storetest::freshFolder;
using lumo::storetest::patch;
using lumo::storetest::readFile;
using lumo::storetest::writeFile;

void exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The player's file: a few values (one page of rows), opened twice so its last good copy
// is beside it.
void playerFile(const fs::path& dir) {
    for (int round = 0; round < 2; ++round) {
        SqliteStore store;
        store.open(dir.string());
        engine::SettingsBatch batch(store);
        store.setInteger("coin", kCoins);
        store.setBool("collection3_open", true);
        store.setInteger("trophy2_x", 120);
    }
}

// A run that wrote `commits` times and was killed before its log was copied into the file.
void liveLog(const fs::path& dir, int commits = 1) {
    const pid_t pid = fork();
    if (pid == 0) {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        SqliteStore store;
        store.open(dir.string());
        for (int i = 0; i < commits; ++i)
            store.setInteger("coin", kLastRun + commits - 1 - i);
        _exit(0);  // no close: the log stays as it was
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Another database's log, as a kill leaves it, copied beside the player's file. With
// `dataOnly` the other database was written once and its log then holds only the page of
// its rows.
void foreignLog(const fs::path& dir, bool dataOnly) {
    const fs::path other = dir / "other";
    fs::create_directories(other);
    const std::string log = foreignLiveLog(
        other, "('coin', 7), ('collection3_open', 1), ('trophy2_x', 120)",
        dataOnly ? "PRAGMA wal_checkpoint(TRUNCATE); UPDATE settings SET value = 999 "
                   "WHERE key = 'coin'"
                 : "");
    EXPECT_GT(log.size(), 32u);
    writeFile(dir / "settings.db-wal", log);
    fs::remove_all(other);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& dir)> damage;
    int coins;               // what the store must hold after opening
    bool movedAside = true;  // the file was set aside
};

const Damage kDamages[] = {
    // The library refuses a schema format above 4 as "unsupported file format".
    {"header byte 47 is 5",
     [](const fs::path& d) { patch(d / "settings.db", 47, "\x05"); }, kCoins},
    {"header byte 47 is 0x84, no last good copy",
     [](const fs::path& d) {
         fs::remove(d / "settings.db.last-good");
         patch(d / "settings.db", 47, "\x84");
     },
     kCoins},
    // A write version above 2 makes the library open the file read-only for ever.
    {"header byte 18 is 7",
     [](const fs::path& d) { patch(d / "settings.db", 18, "\x07"); }, kCoins},
    {"header text encoding UTF-16, no last good copy",
     [](const fs::path& d) {
         fs::remove(d / "settings.db.last-good");
         patch(d / "settings.db", 59, "\x03");
     },
     kCoins},
    {"the identity in the header damaged, no last good copy",
     [](const fs::path& d) {
         fs::remove(d / "settings.db.last-good");
         std::string b = readFile(d / "settings.db");
         b[62] ^= 0x04;
         writeFile(d / "settings.db", b);
     },
     kCoins},
    {"the live log's salt damaged: the last run comes from its frames",
     [](const fs::path& d) {
         liveLog(d);
         std::string b = readFile(d / "settings.db-wal");
         b[17] ^= 0x5a;
         writeFile(d / "settings.db-wal", b);
     },
     kLastRun},
    {"the live log's header magic damaged: the last run comes from its frames",
     [](const fs::path& d) {
         liveLog(d);
         patch(d / "settings.db-wal", 3, "\x80");
     },
     kLastRun},
    {"header name damaged while the last run's log is live",
     [](const fs::path& d) {
         liveLog(d);
         patch(d / "settings.db", 0, "XQLi");
     },
     kLastRun},
    {"header byte 47 damaged while the last run's log is live, no last good copy",
     [](const fs::path& d) {
         liveLog(d);
         fs::remove(d / "settings.db.last-good");
         patch(d / "settings.db", 47, "\x44");
     },
     kLastRun},
    {"page size damaged while the last run's log is live",
     [](const fs::path& d) {
         liveLog(d);
         patch(d / "settings.db", 16, std::string("\x03\x00", 2));
     },
     kLastRun},
    {"the file emptied while the last run's log is live: the log over the last good copy",
     [](const fs::path& d) {
         liveLog(d);
         writeFile(d / "settings.db", "");
     },
     kLastRun},
    {"another database's log, no last good copy",
     [](const fs::path& d) {
         fs::remove(d / "settings.db.last-good");
         foreignLog(d, false);
     },
     kCoins},
    {"another database's log with only its rows' page",
     [](const fs::path& d) { foreignLog(d, true); }, kCoins},
    {"another database's log with only its rows' page, no last good copy",
     [](const fs::path& d) {
         fs::remove(d / "settings.db.last-good");
         foreignLog(d, true);
     },
     kCoins},
};

class SqliteStoreDamage : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("lumo-damage-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        freshFolder(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int countFiles(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    fs::path dir_;
    lumo::storetest::Warnings warnings_;
    std::vector<std::string>& log_ = warnings_.lines();
};

TEST_F(SqliteStoreDamage, ProgressComesBackFromEveryDamagedFile) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        freshFolder(dir_);
        playerFile(dir_);
        d.damage(dir_);
        {
            SqliteStore store;
            store.setKeyFilter([](std::string_view key) { return key.find('.') == std::string_view::npos; });
            EXPECT_TRUE(store.open(dir_.string()));
            EXPECT_EQ(store.getInteger("coin"), d.coins);
            EXPECT_TRUE(store.getBool("collection3_open"));
            EXPECT_EQ(store.getInteger("trophy2_x"), 120);
            EXPECT_EQ(!store.movedAsideTo().empty(), d.movedAside);
            EXPECT_FALSE(store.isReadOnly());
            store.setInteger("trophy2_y", 9);
            EXPECT_EQ(store.pendingWrites(), 0u) << "writing works";
        }
        SqliteStore again;
        EXPECT_TRUE(again.open(dir_.string()));
        EXPECT_EQ(again.getInteger("coin"), d.coins) << "the next start";
        EXPECT_EQ(again.getInteger("trophy2_y"), 9);
        EXPECT_TRUE(again.movedAsideTo().empty()) << "the new file is good";
    }
}

// A settings table another program made, which takes no upsert: the file is not ours. It
// is set aside, its rows salvaged, and the store goes on in a new file that saves.
TEST_F(SqliteStoreDamage, ASettingsTableThatCannotTakeOurWritesIsAForeignFile) {
    struct Table {
        const char* name;
        const char* sql;
        bool rowsReadable;
    };
    const Table tables[] = {
        {"no unique key",
         "CREATE TABLE settings(key TEXT, value INTEGER); INSERT INTO settings VALUES('coin', 42)",
         true},
        {"a view", "CREATE VIEW settings AS SELECT 'coin' AS key, 42 AS value", true},
        {"a virtual table",
         "CREATE VIRTUAL TABLE settings USING fts5(key, value); "
         "INSERT INTO settings VALUES('coin', 42)",
         false},
        {"a trigger that aborts every insert",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
         "INSERT INTO settings VALUES('coin', 42); CREATE TRIGGER no BEFORE INSERT ON settings "
         "BEGIN SELECT RAISE(ABORT, 'read only'); END; CREATE TRIGGER nu BEFORE UPDATE ON "
         "settings BEGIN SELECT RAISE(ABORT, 'read only'); END",
         true},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        freshFolder(dir_);
        exec(dir_ / "settings.db", t.sql);
        {
            SqliteStore store;
            ASSERT_TRUE(store.open(dir_.string()));
            if (t.rowsReadable) {
                EXPECT_EQ(store.getInteger("coin"), 42);
            }
            EXPECT_FALSE(store.movedAsideTo().empty());
            EXPECT_FALSE(store.isReadOnly());
            store.setInteger("coin", 43);
            EXPECT_EQ(store.pendingWrites(), 0u);
        }
        SqliteStore again;
        ASSERT_TRUE(again.open(dir_.string()));
        EXPECT_EQ(again.getInteger("coin"), 43);
    }
}

// A log frame damaged in the middle: the library replays the commits before it and drops
// the rest. That is said, and the damaged log is kept.
TEST_F(SqliteStoreDamage, ADamagedLogFrameIsReportedAndTheLogKept) {
    playerFile(dir_);
    liveLog(dir_, 6);
    const fs::path wal = dir_ / "settings.db-wal";
    std::string bytes = readFile(wal);
    ASSERT_GT(bytes.size(), 32u + 4 * (24 + 4096));
    // The third frame's page, in the middle.
    bytes[32 + 2 * (24 + 4096) + 24 + 100] ^= 0x10;
    writeFile(wal, bytes);
    const std::string original = bytes;
    log_.clear();
    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("coin"), kLastRun + 4) << "the two commits before the damage";
    bool said = false;
    for (const std::string& line : log_)
        said = said || line.find("dropped") != std::string::npos;
    EXPECT_TRUE(said) << "no line says what was dropped";
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("settings.db-wal.damaged-", 0) == 0) {
            ++kept;
            EXPECT_EQ(readFile(e.path()), original);
        }
    }
    EXPECT_EQ(kept, 1);
}

// Stored values that do not fit 32 bits are read as the nearest that does, never as their
// low 32 bits.
TEST_F(SqliteStoreDamage, ValuesBeyondThirtyTwoBitsSaturate) {
    {
        SqliteStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        store.setInteger("coin", 1);
    }
    exec(dir_ / "settings.db",
         "INSERT OR REPLACE INTO settings VALUES('coin', 4294967301), ('trophy1_x', -4294967301), "
         "('trophy1_y', 2147483648)");
    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("coin"), INT_MAX);
    EXPECT_EQ(store.getInteger("trophy1_x"), INT_MIN);
    EXPECT_EQ(store.getInteger("trophy1_y"), INT_MAX);
}

// Two games on one data folder: the second never overwrites the first one's progress. It
// says so and keeps what it plays in memory.
TEST_F(SqliteStoreDamage, ASecondStoreOnTheSameFolderNeverWritesOverTheFirst) {
    SqliteStore first;
    ASSERT_TRUE(first.open(dir_.string()));
    first.setInteger("coin", 5);
    SqliteStore second;
    EXPECT_FALSE(second.open(dir_.string()));
    EXPECT_TRUE(second.inUseElsewhere());
    EXPECT_FALSE(first.inUseElsewhere());
    EXPECT_EQ(second.getInteger("coin"), 5) << "the second sees the progress";
    first.setInteger("coin", 15);
    second.setInteger("coin", 15 - 10 + 10);
    second.setInteger("coin", 99);
    second.close();
    first.setInteger("coin", 25);
    first.close();
    SqliteStore later;
    ASSERT_TRUE(later.open(dir_.string()));
    EXPECT_EQ(later.getInteger("coin"), 25);
    EXPECT_FALSE(later.inUseElsewhere()) << "the folder is free once both closed";
}

// The last good copy is written under a name of its own for each start: a name already
// taken by something else does not stop it.
TEST_F(SqliteStoreDamage, TheLastGoodCopyIsMadeUnderAUniqueName) {
    fs::create_directories(dir_ / "settings.db.last-good.part" / "busy");
    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    store.setInteger("coin", 3);
    store.close();
    SqliteStore again;
    ASSERT_TRUE(again.open(dir_.string()));
    EXPECT_TRUE(fs::exists(dir_ / "settings.db.last-good"));
    EXPECT_TRUE(fs::exists(dir_ / "settings.db.last-good.part" / "busy")) << "left alone";
}

}  // namespace
