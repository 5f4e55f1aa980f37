// The SQLite settings store on a real disk: persistence, damaged files, failing writes and
// crashes in the middle of a batch.

#include "engine/storage/sqlite/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StoreTestFiles.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using engine::SqliteStore;

using lumo::storetest::freshFolder;
using lumo::storetest::readFile;
using lumo::storetest::writeFile;

// Gives each test a folder of its own, named after the test and the process id, so that tests
// running at the same time do not share a settings file. The tests then open real stores on `dir_`
// or `file_` and compare what the store returns with the files on disk and the lines in `errors_`.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("lumo-sqlite-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        freshFolder(dir_);
        file_ = dir_ / SqliteStore::kFileName;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Matches on the name prefix and leaves out names with "-wal", so a log kept beside a file
    // that was moved aside does not count as a second damaged file.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("settings.db.damaged-", 0) == 0 &&
                name.find("-wal") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    fs::path dir_;
    fs::path file_;
    lumo::storetest::Warnings warnings_;
    // Bound to the list inside `warnings_`, so it must stay declared after it: members are
    // initialised in declaration order.
    std::vector<std::string>& errors_ = warnings_.lines();
};

TEST_F(SqliteStoreTest, ValuesSurviveCloseAndReopen) {
    {
        SqliteStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        EXPECT_EQ(store.filePath(), file_.string());
        store.setInteger("coin", 42);
        store.beginBatch();
        store.setBool("trophy2_open", true);
        store.setInteger("trophy2_x", -17);
        store.commitBatch();
        // A single write after the batch: the reopened store must return 43, not the 42 written
        // before the batch.
        store.setInteger("coin", 43);
    }
    SqliteStore store;
    // Opened by the file's path this time, where the first open was given the folder; both must
    // lead to the same file.
    ASSERT_TRUE(store.open(file_.string()));
    EXPECT_EQ(store.getInteger("coin"), 43);
    EXPECT_TRUE(store.getBool("trophy2_open"));
    EXPECT_EQ(store.getInteger("trophy2_x"), -17);
    EXPECT_FALSE(store.getBool("trophy3_open"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteStoreTest, RunsInWalModeAndCreatesMissingFolders) {
    // Neither "a" nor "b" exists yet, and the last part is a file name other than the default one.
    const fs::path nested = dir_ / "a" / "b" / "progress.db";
    SqliteStore store;
    ASSERT_TRUE(store.open(nested.string()));
    store.setInteger("coin", 1);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(nested.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, ValuesSetBeforeOpenWinAndAreSaved) {
    {
        SqliteStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        store.setInteger("coin", 10);
        store.setInteger("rewardVideoStepNum", 2);
    }
    {
        SqliteStore store;
        // Set while no file is open. It must beat the 10 in the file, while the untouched
        // rewardVideoStepNum still comes from the file as 2.
        store.setInteger("coin", 11);
        ASSERT_TRUE(store.open(dir_.string()));
        EXPECT_EQ(store.getInteger("coin"), 11);
        EXPECT_EQ(store.getInteger("rewardVideoStepNum"), 2);
        // Nothing is pending although no write followed the open, so `open` itself saved the early
        // value. The third store below confirms that by reading 11 from disk.
        EXPECT_EQ(store.pendingWrites(), 0u);
    }
    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("coin"), 11);
}

// A valid settings file with enough rows to span several pages, then damaged by `damage`.
std::string makeDamaged(const fs::path& file, const std::string& kind) {
    if (kind == "text")
        return "these are not the settings you are looking for\n";
    // The length 16 is needed because the signature ends in a zero byte, which would otherwise end
    // the string early. The result has a valid signature followed by 200 bytes that make no sense
    // as a header.
    if (kind == "empty header")
        return std::string("SQLite format 3\0", 16) + std::string(200, '\x7f');
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // SQLite itself finds nothing wrong with this file; only the columns of its settings table
        // differ from the store's.
        if (kind == "foreign table") {
            sqlite3_exec(db, "CREATE TABLE settings(a, b, c); INSERT INTO settings VALUES(1,2,3)",
                         nullptr, nullptr, nullptr);
        } else {
            sqlite3_exec(db,
                         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                         "NULL) WITHOUT ROWID",
                         nullptr, nullptr, nullptr);
            // One transaction for all 2000 rows; otherwise each insert would be a commit of its
            // own, with its own disk syncs.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            for (int i = 0; i < 2000; ++i) {
                const std::string sql = "INSERT INTO settings VALUES('key" + std::to_string(i) +
                                        "-padding-padding-padding', " + std::to_string(i) + ")";
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    std::string bytes = readFile(file);
    // Every seventh byte from 4096 on takes the low byte of i * 31: 0 at 4096, 217 at 4103.
    if (kind == "scrambled pages") {
        // Keep the header page, scribble over the b-tree pages.
        for (size_t i = 4096; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(i * 31);
    }
    return bytes;
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    for (const std::string kind : {"text", "empty header", "scrambled pages", "foreign table"}) {
        SCOPED_TRACE(kind);
        for (const auto& e : fs::directory_iterator(dir_))
            fs::remove_all(e.path());
        // Cleared for each kind, as the folder is, so that the exact counts below concern this
        // kind alone.
        errors_.clear();
        const std::string bytes = makeDamaged(file_, kind);
        writeFile(file_, bytes);

        SqliteStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        // This key held 5 before the pages were scrambled, so 0 shows that the new store took
        // nothing from the damaged file.
        EXPECT_EQ(store.getInteger("key5-padding-padding-padding"), 0);

        const auto damaged = damagedFiles();
        // An assert, not an expect, because the lines below index `damaged[0]`.
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(store.movedAsideTo(), damaged[0].string());
        // Never deleted: the damaged bytes are kept as they were.
        EXPECT_TRUE(readFile(damaged[0]) == bytes) << "the damaged file was changed";
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(damaged[0].filename().string()), std::string::npos);

        // The fresh file works and keeps what is written next.
        store.setInteger("coin", 9);
        // Closed by hand because `store` is still in scope when `again` opens the same file.
        store.close();
        SqliteStore again;
        ASSERT_TRUE(again.open(dir_.string()));
        EXPECT_EQ(again.getInteger("coin"), 9);
        EXPECT_TRUE(again.movedAsideTo().empty());
    }
}

TEST_F(SqliteStoreTest, FileThatCannotBeOpenedLeavesAWorkingMemoryStore) {
    // A plain file standing where a folder is needed makes the path impossible to create, whatever
    // rights the test runs with.
    writeFile(dir_ / "plain-file", "x");
    for (const std::string& path : {(dir_ / "plain-file" / "settings.db").string(), std::string()}) {
        SCOPED_TRACE("path \"" + path + "\"");
        errors_.clear();
        SqliteStore store;
        EXPECT_FALSE(store.open(path));
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(errors_.size(), 1u);
        store.setInteger("coin", 4);
        store.setInteger("coin", 5);
        EXPECT_EQ(store.getInteger("coin"), 5);
        // Two writes to one key leave one pending entry: the count is of keys waiting to be saved,
        // not of calls.
        EXPECT_EQ(store.pendingWrites(), 1u);
        EXPECT_EQ(errors_.size(), 1u) << "writes without a file are not logged again";
    }
}

TEST_F(SqliteStoreTest, LockedFileKeepsValuesInMemoryAndRetriesOnTheNextWrite) {
    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    store.setInteger("coin", 1);

    // Another connection holds the write lock, as a second copy of the game would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.beginBatch();
    store.setInteger("coin", 2);
    store.setBool("collection1_open", true);
    store.commitBatch();
    store.setInteger("trophy1_x", 30);
    EXPECT_EQ(store.getInteger("coin"), 2);
    EXPECT_TRUE(store.getBool("collection1_open"));
    EXPECT_EQ(store.getInteger("trophy1_x"), 30);
    // Two keys from the failed batch and one from the failed single write.
    EXPECT_EQ(store.pendingWrites(), 3u);
    // Two failed writes, one line in the log.
    EXPECT_EQ(errors_.size(), 1u);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A write to a fourth key, now that the lock is gone, must also carry the three that were
    // waiting.
    store.setInteger("trophy1_y", 40);
    EXPECT_EQ(store.pendingWrites(), 0u);
    store.close();

    SqliteStore reopened;
    ASSERT_TRUE(reopened.open(dir_.string()));
    EXPECT_EQ(reopened.getInteger("coin"), 2);
    EXPECT_TRUE(reopened.getBool("collection1_open"));
    EXPECT_EQ(reopened.getInteger("trophy1_x"), 30);
    EXPECT_EQ(reopened.getInteger("trophy1_y"), 40);
}

// A full disk, made with a file-size limit in a child process so that the test process is
// untouched. The child reports each check through its exit code.
TEST_F(SqliteStoreTest, FullDiskKeepsValuesInMemoryAndRetriesOnTheNextWrite) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process. Ignored, a write past the limit returns
        // an error instead, which is how a full disk looks to the store.
        signal(SIGXFSZ, SIG_IGN);
        SqliteStore store;
        if (!store.open(dir_.string()))
            _exit(10);
        store.setInteger("coin", 1);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit full = old;
        // Only the soft limit drops, so the child can raise it again below without special rights.
        full.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &full);
        store.setInteger("coin", 2);
        store.setBool("collection1_open", true);
        if (store.getInteger("coin") != 2 || !store.getBool("collection1_open"))
            _exit(11);
        if (store.pendingWrites() != 2)
            _exit(12);
        setrlimit(RLIMIT_FSIZE, &old);
        store.setInteger("trophy1_x", 5);
        if (store.pendingWrites() != 0)
            _exit(13);
        // `_exit` runs no destructors, so the store has to be closed explicitly. `_exit` also
        // keeps the child from running the test framework's own cleanup, which belongs to the
        // parent.
        store.close();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SqliteStore store;
    ASSERT_TRUE(store.open(dir_.string()));
    EXPECT_EQ(store.getInteger("coin"), 2);
    EXPECT_TRUE(store.getBool("collection1_open"));
    EXPECT_EQ(store.getInteger("trophy1_x"), 5);
}

// The whole progress of the game, as one batch: every key changes from one batch to the
// next, and "batch" says which batch the rest belongs to.
constexpr int kIntegers = 30;
constexpr int kBools = 29;

// The batch object commits when it goes out of scope, so the whole set is written by the time this
// returns. In batch 3, int4 is 304 and flag4 is true, since 3 + 4 is odd. Integers stay below 100
// * n + 30, so no two batches share an integer value.
void writeProgress(SqliteStore& store, int n) {
    engine::SettingsBatch batch(store);
    for (int i = 0; i < kIntegers; ++i)
        store.setInteger("int" + std::to_string(i), n * 100 + i);
    for (int i = 0; i < kBools; ++i)
        store.setBool("flag" + std::to_string(i), (n + i) % 2 == 1);
    store.setInteger("batch", n);
}

::testing::AssertionResult holdsOneBatch(const SqliteStore& store, int n) {
    for (int i = 0; i < kIntegers; ++i) {
        const int v = store.getInteger("int" + std::to_string(i));
        if (v != n * 100 + i) {
            return ::testing::AssertionFailure() << "int" << i << " = " << v << " in batch " << n;
        }
    }
    // Each flag flips from one batch to the next, so a flag left over from the batch before is
    // caught.
    for (int i = 0; i < kBools; ++i) {
        if (store.getBool("flag" + std::to_string(i)) != ((n + i) % 2 == 1)) {
            return ::testing::AssertionFailure() << "flag" << i << " wrong in batch " << n;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SqliteStoreTest, KilledWriterLeavesOneCompleteBatch) {
    constexpr int kKills = 60;
    // The lowest batch number the file must hold after the next kill.
    int acknowledged = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SqliteStore store;
            if (!store.open(dir_.string()))
                _exit(1);
            // Goes on from the last stored batch, so the numbers keep growing across all the
            // kills.
            for (int n = store.getInteger("batch") + 1;; ++n) {
                writeProgress(store, n);
                // Tells the parent that batch n is committed.
                if (write(fds[1], "x", 1) != 1)
                    _exit(2);
            }
        }
        // The parent must drop its own write end; otherwise `read` would wait forever if the child
        // died early, instead of reporting the end of the pipe.
        close(fds[1]);
        // Let the child commit a few batches, then kill it wherever it is: almost always in
        // the middle of the next batch.
        const int wanted = 1 + kill % 4;
        int seen = 0;
        char c;
        while (seen < wanted && read(fds[0], &c, 1) == 1)
            ++seen;
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so its locks are released before the store is
        // opened here.
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_EQ(seen, wanted) << "the writer stopped on its own";
        ASSERT_TRUE(WIFSIGNALED(status));
        // If the file held batch 5 and three bytes arrived, batches 6 to 8 are committed and this
        // becomes 8. The child may have committed batch 9 without reporting it, so the check below
        // accepts a higher number.
        acknowledged += seen;

        SqliteStore store;
        ASSERT_TRUE(store.open(dir_.string()));
        const int n = store.getInteger("batch");
        ASSERT_GE(n, acknowledged) << "a committed batch was lost after kill " << kill;
        ASSERT_TRUE(holdsOneBatch(store, n)) << "after kill " << kill;
        // Counts from what was actually found, because the next child starts at n + 1.
        acknowledged = n;
    }
    // A kill is ordinary for the store: in none of the rounds may it move the file aside or log
    // anything on reopening.
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
