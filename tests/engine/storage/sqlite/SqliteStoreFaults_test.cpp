// Faults around the settings file that must never cost the player's progress: a foreign
// write-ahead log beside it, a damaged header or damaged pages, a read-only mount, a full
// disk at start and a file-size limit. One table; each case sets the file up, opens the
// store in a child process (so that limits, mounts and signals stay out of the test
// process) and checks what the store then holds.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

constexpr int kCoins = 500;
constexpr int kSkipped = 77;

using lumo::storetest::foreignLiveLog;
using lumo::storetest::freshFolder;
using lumo::storetest::patch;
using lumo::storetest::readFile;
using lumo::storetest::writeFile;

// A player's file: coins, a card, a trophy, and enough other rows to fill a few pages. The
// store has opened it once, so its last good copy is beside it.
void playerFile(const fs::path& dir) {
    SqliteStore store;
    store.open(dir.string());
    engine::SettingsBatch batch(store);
    store.setInteger("coin", kCoins);
    store.setBool("collection3_open", true);
    store.setInteger("trophy2_x", 120);
    for (int i = 0; i < 300; ++i)
        store.setBool("lock_item" + std::to_string(i) + "_1_open", true);
}

void reopenOnce(const fs::path& dir) {
    SqliteStore store;
    store.open(dir.string());
}

// Another game's file with few coins whose log was never copied into it, as a kill leaves
// it; that log then lands beside the player's file.
void foreignLog(const fs::path& dir) {
    const fs::path other = dir / "other";
    fs::create_directories(other);
    writeFile(dir / "settings.db-wal", foreignLiveLog(other, "('coin', 7)"));
}

void scramblePages(const fs::path& file) {
    std::string b = readFile(file);
    for (size_t i = 4096; i < b.size(); i += 7)
        b[i] = static_cast<char>(i * 31);
    writeFile(file, b);
}

// In the child: the folder mounted read-only in a mount namespace of its own.
int mountReadOnly(const fs::path& dir) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return kSkipped;
    return 0;
}

int unmount(const fs::path& dir) {
    return umount2(dir.c_str(), MNT_DETACH) == 0 ? 0 : kSkipped;
}

void setFileSizeLimit(rlim_t bytes) {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

struct Fault {
    const char* name = "";
    std::function<void(const fs::path& dir)> damage = nullptr;     // in the test process
    std::function<int(const fs::path& dir)> before = nullptr;      // in the child, before open
    std::function<int(const fs::path& dir)> writeLater = nullptr;  // in the child, then a write
    bool movedAside = false;
    bool readOnly = false;
    bool salvaged = false;   // rows come back from the damaged file itself
    bool restored = false;   // values come from the last good copy
};

const fs::path kFile = SqliteStore::kFileName;

const Fault kFaults[] = {
    {.name = "a stale write-ahead log of another database",
     .damage = foreignLog,
     .movedAside = true,
     .salvaged = true},
    {.name = "four header bytes of the name changed, no last good copy",
     .damage =
         [](const fs::path& d) {
             fs::remove(d / "settings.db.last-good");
             patch(d / kFile, 0, "XQLi");
         },
     .movedAside = true,
     .salvaged = true},
    {.name = "four header bytes of the free list changed, no last good copy",
     .damage =
         [](const fs::path& d) {
             fs::remove(d / "settings.db.last-good");
             patch(d / kFile, 32, std::string("\x00\x00\x30\x39", 4));
         },
     .movedAside = true,
     .salvaged = true},
    {.name = "pages scrambled: the last good copy fills in",
     .damage = [](const fs::path& d) { scramblePages(d / kFile); },
     .movedAside = true,
     .restored = true},
    {.name = "the file emptied: the last good copy fills in",
     .damage = [](const fs::path& d) { writeFile(d / kFile, ""); },
     .movedAside = true,
     .restored = true},
    {.name = "a read-only mount", .before = mountReadOnly, .writeLater = unmount, .readOnly = true},
    {.name = "a full disk at start",
     .before =
         [](const fs::path&) {
             setFileSizeLimit(0);
             return 0;
         },
     .writeLater =
         [](const fs::path&) {
             setFileSizeLimit(RLIM_INFINITY);
             return 0;
         },
     .readOnly = true},
};

// The checks a child makes, as exit codes.
enum Check { kOk = 0, kNoOpen = 10, kWrongCoins, kWrongCard, kNotAside, kAside, kReadOnly,
             kNotReadOnly, kNotSalvaged, kNotRestored, kWriteLost, kNotKeptAfterWrite };

int runCase(const Fault& f, const fs::path& dir) {
    if (f.before) {
        if (const int rc = f.before(dir))
            return rc;
    }
    SqliteStore store;
    store.setKeyFilter([](std::string_view key) { return key.find("junk") == std::string_view::npos; });
    if (!store.open(dir.string()))
        return kNoOpen;
    if (store.getInteger("coin") != kCoins)
        return kWrongCoins;
    if (!store.getBool("collection3_open") || store.getInteger("trophy2_x") != 120)
        return kWrongCard;
    if (f.movedAside != !store.movedAsideTo().empty())
        return f.movedAside ? kNotAside : kAside;
    if (f.readOnly != store.isReadOnly())
        return f.readOnly ? kNotReadOnly : kReadOnly;
    if (f.salvaged && store.salvagedValues() < 3)
        return kNotSalvaged;
    if (f.restored && store.restoredValues() < 3)
        return kNotRestored;
    // A change while writing is impossible stays in memory; once writing works again the
    // next write saves it too.
    store.setInteger("coin", kCoins + 1);
    if (store.getInteger("coin") != kCoins + 1)
        return kWriteLost;
    if (f.writeLater) {
        if (const int rc = f.writeLater(dir))
            return rc;
        store.setInteger("trophy2_y", 5);
        if (store.pendingWrites() != 0)
            return kNotKeptAfterWrite;
    }
    return kOk;
}

const char* describe(int rc) {
    switch (rc) {
        case kNoOpen: return "the store did not open";
        case kWrongCoins: return "the coins are lost";
        case kWrongCard: return "the card or the trophy is lost";
        case kNotAside: return "the damaged file was not moved aside";
        case kAside: return "a good file was moved aside";
        case kReadOnly: return "the store says it is read-only";
        case kNotReadOnly: return "the store does not say progress cannot be saved";
        case kNotSalvaged: return "nothing was salvaged from the file";
        case kNotRestored: return "nothing came from the last good copy";
        case kWriteLost: return "a write was lost";
        case kNotKeptAfterWrite: return "writing did not resume";
        default: return "unexpected";
    }
}

class SqliteStoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo-store-faults-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SqliteStoreFaults, ProgressSurvivesEveryFault) {
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        freshFolder(dir_);
        playerFile(dir_);
        reopenOnce(dir_);
        if (f.damage)
            f.damage(dir_);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (!getenv("LUMO_TEST_LOG"))
                engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
            _exit(runCase(f, dir_));
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == kSkipped) {
            std::cout << "[ SKIPPED  ] " << f.name << ": needs mount namespaces\n";
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), kOk) << describe(WEXITSTATUS(status));

        // Nothing is deleted: a file moved aside keeps its log beside it.
        if (f.movedAside) {
            int aside = 0, logs = 0;
            for (const auto& e : fs::directory_iterator(dir_)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("settings.db.damaged-", 0) == 0)
                    ++(name.size() > 4 && name.substr(name.size() - 4) == "-wal" ? logs : aside);
            }
            EXPECT_EQ(aside, 1);
            if (std::string(f.name).find("log") != std::string::npos) {
                EXPECT_EQ(logs, 1);
            }
        }
    }
}

// Salvage takes only keys the game knows and integer values.
TEST_F(SqliteStoreFaults, SalvageKeepsOnlyKnownKeysWithWholeNumbers) {
    fs::create_directories(dir_);
    const fs::path file = dir_ / kFile;
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                     "WITHOUT ROWID; INSERT INTO settings VALUES('coin', 9), ('junk1', 4), "
                     "('trophy1_x', 'a word'), ('trophy2_x', 2.5), ('trophy3_x', 3)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    patch(file, 0, "XXXX");
    engine::LogSink old = engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    SqliteStore store;
    store.setKeyFilter([](std::string_view key) { return key.find("junk") == std::string_view::npos; });
    ASSERT_TRUE(store.open(dir_.string()));
    engine::setLogSink(std::move(old));
    EXPECT_EQ(store.getInteger("coin"), 9);
    EXPECT_EQ(store.getInteger("trophy3_x"), 3);
    EXPECT_EQ(store.getInteger("junk1"), 0);
    EXPECT_EQ(store.getInteger("trophy1_x"), 0);
    EXPECT_EQ(store.getInteger("trophy2_x"), 0);
    EXPECT_EQ(store.salvagedValues(), 2);
}

// The last good copy is one small file beside the database, a database of its own; the
// folder's lock file is the only other one.
TEST_F(SqliteStoreFaults, LastGoodCopyIsOneFileWithTheValues) {
    fs::create_directories(dir_);
    playerFile(dir_);
    reopenOnce(dir_);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.db", "settings.db.last-good",
                                                "settings.db.lock"}));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "settings.db.last-good").c_str(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'coin'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), kCoins);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A file-size limit must fail a write like a full disk, not end the game: the child
// installs no handler of its own.
TEST_F(SqliteStoreFaults, FileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    fs::create_directories(dir_);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_DFL);
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        SqliteStore store;
        if (!store.open(dir_.string()))
            _exit(10);
        store.setInteger("coin", 1);
        setFileSizeLimit(1);
        engine::SettingsBatch batch(store);
        for (int i = 0; i < 500; ++i)
            store.setInteger("lock_item" + std::to_string(i) + "_1_open", 1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
