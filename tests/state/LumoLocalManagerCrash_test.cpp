// Stored progress survives a process killed in the middle of writing it: a child process
// opens trophies and moves them in a loop, writing after every change, and is killed with
// SIGKILL at a different moment each round. Every reopen must see one whole write, with
// nothing lost that the child had reported written, and the store's last good copy never
// taken for a damaged file. CI runs 50 kills; LUMO_STORE_KILLS=1000 is the long run.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/storage/Settings.h"
#include "engine/storage/sqlite/SqliteStore.h"
#include "state/LumoData.h"
#include "state/LumoLocalManager.h"
#include "state/StoredKeys.h"
#include "state/TrophyManager.h"

namespace {

using namespace lumo;

// Iteration k (from 1) stores coin k and every trophy at (k, -k), after winning trophy
// k % 7 + 1, so trophy j is open exactly when the stored k is at least firstWin(j).
int firstWin(int j) {
    return (j + 5) % 7 + 1;
}

[[noreturn]] void writerChild(const std::string& file, int progressFd) {
    auto store = std::make_unique<engine::SqliteStore>();
    if (!store->open(file))
        _exit(3);
    engine::Settings::install(std::move(store));
    // A fresh launch in the child, whatever earlier tests left in this process.
    LumoData::resetToDefaults();
    TrophyManager::getInstance()->reset();
    LumoLocalManager::getInstance()->onReadLocal();
    const pid_t parent = getppid();
    for (int k = LumoData::getInstance()->getCoinNum() + 1; k < 1000000; ++k) {
        LumoData::getInstance()->setCoinNum(k);
        for (auto& t : TrophyManager::getInstance()->records()) {
            t.x = k;
            t.y = -k;
        }
        const int id = k % TrophyManager::kTrophies + 1;
        TrophyManager::getInstance()->onOpenTrophy(id);
        TrophyManager::getInstance()->changeTrophyPosition(id, k, -k);
        const char tick = 1;
        if (write(progressFd, &tick, 1) != 1 || getppid() != parent)
            _exit(4);
    }
    _exit(0);
}

struct Stored {
    int coin = 0;
    bool complete = true;
    std::string why;
};

Stored readBack(const std::string& file) {
    engine::SqliteStore store;
    Stored s;
    if (!store.open(file)) {
        s.complete = false;
        s.why = "cannot open";
        return s;
    }
    s.coin = store.getInteger(keys::kCoin);
    for (int j = 1; j <= TrophyManager::kTrophies; ++j) {
        const int x = store.getInteger(keys::trophyX(j));
        const int y = store.getInteger(keys::trophyY(j));
        const bool open = store.getBool(keys::trophyOpen(j));
        if (x != s.coin || y != -s.coin || open != (s.coin >= firstWin(j))) {
            s.complete = false;
            s.why = "coin " + std::to_string(s.coin) + " but trophy " + std::to_string(j) +
                    " at (" + std::to_string(x) + ", " + std::to_string(y) + ") open " +
                    std::to_string(open);
        }
    }
    store.close();
    return s;
}

TEST(StoredProgressCrash, EveryReopenAfterSigkillSeesACompleteWrite) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumo-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "settings.db").string();

    const char* env = std::getenv("LUMO_STORE_KILLS");
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 50;
    int torn = 0, lost = 0, setAside = 0;
    int lastCoin = 0;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writerChild(file, fds[1]);
        }
        close(fds[1]);
        // Let the child get through a varying number of writes, then kill it wherever it is.
        const int writes = 1 + (round * 7) % 23;
        int seen = 0;
        while (seen < writes) {
            pollfd p{fds[0], POLLIN, 0};
            ASSERT_GT(poll(&p, 1, 20000), 0) << "the writer stopped making progress";
            char buf[64];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            ASSERT_GT(n, 0) << "the writer ended early";
            seen += static_cast<int>(n);
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const Stored s = readBack(file);
        torn += s.complete ? 0 : 1;
        EXPECT_TRUE(s.complete) << "round " << round << ": " << s.why;
        // Each write the child reported had been committed before it reported it.
        lost += s.coin < lastCoin + writes ? lastCoin + writes - s.coin : 0;
        EXPECT_GE(s.coin, lastCoin + writes) << "round " << round;
        lastCoin = s.coin;
    }
    for (const auto& e : std::filesystem::directory_iterator(dir))
        setAside += e.path().filename().string().find("damaged") != std::string::npos ? 1 : 0;
    EXPECT_TRUE(std::filesystem::exists(file + engine::SqliteStore::kSnapshotSuffix));
    EXPECT_EQ(setAside, 0) << "a good file was taken for a damaged one";
    std::cout << "kills " << kills << ", torn writes " << torn
              << ", writes lost beyond the last committed batch " << lost << ", files set aside "
              << setAside << "\n";
    std::filesystem::remove_all(dir);
}

}  // namespace
