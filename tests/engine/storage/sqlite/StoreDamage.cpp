// The damage run: a progress file with known values is damaged in many ways, one copy per
// way, and the store opened on each in a child process. Every case counts as all kept (every
// value as it was), some kept, or none; a child that dies is a crash, and a store that then
// cannot save is "not saving". Not a CTest: run it by hand, `store_damage [folder]`; it
// prints one line per kind of damage and a total (LUMO_DAMAGE_VERBOSE=1 also names every
// case that lost something).
//
// Two starting points: "closed" (the game closed cleanly: no log, the last good copy equal
// to the file) and "live log" (a later run was killed before its log was copied into the
// file: its values live only in the log; the last good copy holds the run before).
// Damages: every bit of the header, bits across the pages and the log, truncations, other
// databases' logs, a damaged header with a live log, and the same without the last good copy.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteStore.h"

namespace {
namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

using lumo::storetest::freshFolder;
using lumo::storetest::readFile;
using lumo::storetest::writeFile;

// The progress of a player some way into the game: coins, cards, trophies, item locks.
Values progress(int coins) {
    Values v{{"coin", coins}, {"rewardVideoStepNum", 2}};
    for (int id = 1; id <= 12; ++id)
        v["collection" + std::to_string(id) + "_open"] = id % 2;
    for (int id = 1; id <= 7; ++id) {
        v["trophy" + std::to_string(id) + "_x"] = 100 + id;
        v["trophy" + std::to_string(id) + "_y"] = -id;
        v["trophy" + std::to_string(id) + "_open"] = 1;
        v["map" + std::to_string(id) + "_open"] = 1;
        v["map" + std::to_string(id) + "_buy_open"] = 1;
    }
    for (const char* family : {"icon_toufa", "icon_prince_yifu", "kouhong", "icon_meimao2"}) {
        for (int i = 2; i <= 40; i += 2)
            v["lock_" + std::string(family) + "_" + std::to_string(i) + "_open"] = 1;
    }
    return v;
}

const Values kBefore = progress(777);  // in the file and its last good copy
Values lastRun() {                      // what the killed run wrote after it
    Values v = progress(888);
    v["lock_icon_prince_yifu_42_open"] = 1;
    return v;
}
const Values kLastRun = lastRun();

void writeValues(engine::SqliteStore& store, const Values& values) {
    engine::SettingsBatch batch(store);
    for (const auto& [key, value] : values)
        store.setInteger(key, value);
}

// The folder as the game leaves it after two clean starts.
void closedFolder(const fs::path& dir) {
    freshFolder(dir);
    for (int round = 0; round < 2; ++round) {
        engine::SqliteStore store;
        store.open(dir.string());
        writeValues(store, kBefore);
    }
}

// Then a run that saved its progress and was killed before closing.
void liveLogFolder(const fs::path& dir) {
    closedFolder(dir);
    const pid_t pid = fork();
    if (pid == 0) {
        engine::SqliteStore store;
        store.open(dir.string());
        writeValues(store, kLastRun);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Another database's log, as a kill leaves it: a whole new database, only a page of rows,
// or another copy of this game's own file.
std::string otherLog(const fs::path& scratch, int kind) {
    freshFolder(scratch);
    if (kind == 2) {
        // Another folder of this game: same shape, its own identity.
        {
            engine::SqliteStore store;
            store.open(scratch.string());
            writeValues(store, progress(5));
        }
        const pid_t pid = fork();
        if (pid == 0) {
            engine::SqliteStore store;
            store.open(scratch.string());
            writeValues(store, progress(999));
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return readFile(scratch / "settings.db-wal");
    }
    return lumo::storetest::foreignLiveLog(
        scratch, "('coin', 999)",
        kind == 1 ? "PRAGMA wal_checkpoint(TRUNCATE); UPDATE settings SET value = 998" : "");
}

struct Case {
    std::string kind;
    std::string where;  // which byte, bit or size
    bool liveLog = false;
    bool keepCopy = true;
    std::function<void(const fs::path& dir)> damage;
};

enum Outcome { kAll = 0, kSome = 1, kNone = 2, kCrash = 3, kNotSaved = 4 };

// In the child: open, compare, write once, and check that the write is there after a
// reopen.
int judge(const fs::path& dir, const Values& expected) {
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    int kept = 0;
    {
        engine::SqliteStore store;
        store.open(dir.string());
        for (const auto& [key, value] : expected)
            kept += store.getInteger(key) == value ? 1 : 0;
        store.setInteger("trophy7_y", 4321);
        if (store.pendingWrites() != 0)
            return kNotSaved;
    }
    engine::SqliteStore again;
    again.open(dir.string());
    if (again.getInteger("trophy7_y") != 4321)
        return kNotSaved;
    if (kept == static_cast<int>(expected.size()))
        return kAll;
    return kept == 0 ? kNone : kSome;
}

void flipBit(const fs::path& file, size_t byte, int bit) {
    std::string b = readFile(file);
    if (byte < b.size()) {
        b[byte] = static_cast<char>(b[byte] ^ (1 << bit));
        writeFile(file, b);
    }
}

void truncateTo(const fs::path& file, size_t size) {
    std::string b = readFile(file);
    if (size < b.size()) {
        b.resize(size);
        writeFile(file, b);
    }
}

std::vector<Case> allCases(const fs::path& scratch) {
    std::vector<Case> cases;
    const fs::path probe = scratch / "probe";
    closedFolder(probe);
    const size_t fileSize = fs::file_size(probe / "settings.db");
    liveLogFolder(probe);
    const size_t logSize = fs::file_size(probe / "settings.db-wal");
    const size_t liveFileSize = fs::file_size(probe / "settings.db");

    for (const bool live : {false, true}) {
        for (const bool copy : {true, false}) {
            const std::string tag = std::string(live ? "live log, " : "closed, ") +
                                    (copy ? "with copy" : "no copy");
            for (size_t byte = 0; byte < 100; ++byte)
                for (int bit = 0; bit < 8; ++bit)
                    cases.push_back({"header bit (" + tag + ")", "byte " + std::to_string(byte) + " bit " + std::to_string(bit), live, copy,
                                     [=](const fs::path& d) { flipBit(d / "settings.db", byte, bit); }});
            const size_t size = live ? liveFileSize : fileSize;
            for (size_t byte = 100; byte < size; byte += 97)
                cases.push_back({"page bit (" + tag + ")", "byte " + std::to_string(byte), live, copy, [=](const fs::path& d) {
                                     flipBit(d / "settings.db", byte, static_cast<int>(byte % 8));
                                 }});
            for (size_t to : {size_t{0}, size_t{1}, size_t{50}, size_t{100}, size_t{1024}, size / 2,
                              size - 4096, size - 1})
                cases.push_back({"file truncated (" + tag + ")", "to " + std::to_string(to), live, copy,
                                 [=](const fs::path& d) { truncateTo(d / "settings.db", to); }});
            if (live) {
                for (size_t byte = 0; byte < 32; ++byte)
                    cases.push_back({"log header bit (" + tag + ")", "byte " + std::to_string(byte), live, copy, [=](const fs::path& d) {
                                         flipBit(d / "settings.db-wal", byte, static_cast<int>(byte % 8));
                                     }});
                for (size_t byte = 32; byte < logSize; byte += 211)
                    cases.push_back({"log frame bit (" + tag + ")", "byte " + std::to_string(byte), live, copy, [=](const fs::path& d) {
                                         flipBit(d / "settings.db-wal", byte, static_cast<int>(byte % 8));
                                     }});
                for (size_t to = 32; to < logSize; to += 1500)
                    cases.push_back({"log truncated (" + tag + ")", "to " + std::to_string(to), live, copy,
                                     [=](const fs::path& d) { truncateTo(d / "settings.db-wal", to); }});
            } else {
                for (int kind = 0; kind < 3; ++kind) {
                    const std::string log = otherLog(scratch / "other", kind);
                    static const char* names[] = {"another database's log",
                                                  "another database's log of rows only",
                                                  "another game folder's log"};
                    cases.push_back({std::string(names[kind]) + " (" + tag + ")", "", live, copy,
                                     [=](const fs::path& d) { writeFile(d / "settings.db-wal", log); }});
                }
            }
        }
    }
    fs::remove_all(probe);
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "lumo-store-damage";
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    const fs::path dir = scratch / "case";
    std::map<std::string, std::array<int, 5>> byKind;
    std::array<int, 5> total{};
    int tried = 0;
    // LUMO_DAMAGE_VERBOSE=1 names every case that did not keep everything.
    const bool verbose = std::getenv("LUMO_DAMAGE_VERBOSE") != nullptr;
    for (const Case& c : allCases(scratch)) {
        if (c.liveLog) {
            liveLogFolder(dir);
        } else {
            closedFolder(dir);
        }
        if (!c.keepCopy)
            fs::remove(dir / "settings.db.last-good");
        c.damage(dir);
        const pid_t pid = fork();
        if (pid == 0)
            _exit(judge(dir, c.liveLog ? kLastRun : kBefore));
        int status = 0;
        waitpid(pid, &status, 0);
        const int outcome = WIFEXITED(status) && WEXITSTATUS(status) <= kNotSaved ? WEXITSTATUS(status) : kCrash;
        ++byKind[c.kind][outcome];
        if (verbose && outcome != kAll)
            std::printf("  %s, %s: %s\n", c.kind.c_str(), c.where.c_str(),
                        outcome == kSome ? "some" : outcome == kNone ? "none" : outcome == kCrash ? "crash" : "not saving");
        ++total[outcome];
        ++tried;
    }
    std::printf("%-58s %6s %6s %6s %6s %6s\n", "damage", "all", "some", "none", "crash", "unsaved");
    for (const auto& [kind, n] : byKind)
        std::printf("%-58s %6d %6d %6d %6d %6d\n", kind.c_str(), n[0], n[1], n[2], n[3], n[4]);
    std::printf("damaged files tried %d: all kept %d, some %d, none %d, crashes %d, not saving %d\n",
                tried, total[kAll], total[kSome], total[kNone], total[kCrash], total[kNotSaved]);
    fs::remove_all(scratch);
    return total[kCrash] == 0 ? 0 : 1;
}
