// Headless runs keep their files in a folder of their own and clean up after killed ones.
#include "host/headless/RunFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

void age(const fs::path& p, std::chrono::hours by) {
    fs::last_write_time(p, fs::last_write_time(p) - by);
}

TEST(RunFolder, StaleFoldersOfEndedRunsAreRemovedAtStart) {
    const fs::path tmp = fs::temp_directory_path() / ("lumo-runfolders-" + std::to_string(getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool removed;
    } cases[] = {
        {"lumo-salon-aaaaaa",
         [](const fs::path& d) {
             fs::create_directories(d / "cache");
             std::ofstream(d / "owner") << endedProcess() << " 1\n";
         },
         true},
        {"lumo-salon-bbbbbb", [](const fs::path& d) {
             fs::create_directories(d);
             std::ofstream(d / "owner") << getpid() << " 1\n";  // our id, another start time
         },
         true},
        {"lumo-salon-cccccc",
         [](const fs::path& d) {
             fs::create_directories(d);
             age(d, std::chrono::hours(48));
         },
         true},
        {"lumo-salon-dddddd", [](const fs::path& d) { fs::create_directories(d); }, false},
        {"lumo-salon-toolong", [](const fs::path& d) {
             fs::create_directories(d);
             age(d, std::chrono::hours(48));
         },
         false},
        {"lumo-salon-eeeeee",
         [&](const fs::path& d) {
             fs::create_directories(tmp / "elsewhere");
             fs::create_directory_symlink(tmp / "elsewhere", d);
         },
         false},
    };
    for (const auto& c : cases)
        c.make(tmp / c.name);
    // A live run: the folder this process makes now.
    {
        RunFolder live(tmp);
        ASSERT_FALSE(live.path().empty());
        EXPECT_TRUE(fs::exists(live.path() / "owner"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(!fs::exists(fs::symlink_status(tmp / c.name)), c.removed);
        }
        EXPECT_TRUE(fs::exists(tmp / "elsewhere"));
        // A second run at the same time leaves the first one's folder alone.
        RunFolder second(tmp);
        EXPECT_TRUE(fs::exists(live.path()));
    }
    int left = 0;
    for (const auto& e : fs::directory_iterator(tmp))
        left += e.path().filename().string().size() == 17 ? 1 : 0;
    EXPECT_EQ(left, 2) << "dddddd and the link stay, the two runs removed theirs";
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace lumo::host
