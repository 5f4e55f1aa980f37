// Screenshots and scene dumps written onto whatever the name already is.
#include "host/common/FileOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo-output-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Names in the folder other than the target: temporary files must not stay behind.
    int othersThan(const std::set<std::string>& keep) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += keep.count(e.path().filename().string()) ? 0 : 1;
        return n;
    }
    fs::path dir_;
};

TEST_F(FileOutputTest, RegularFilesAreReplacedWholeAndOtherFilesWrittenInPlace) {
    const std::string bytes(70000, 'p');
    const struct {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // the target
        fs::file_type typeAfter;
    } cases[] = {
        {"a free name", [](const fs::path& d) { return d / "shot.png"; }, fs::file_type::regular},
        {"a regular file",
         [](const fs::path& d) {
             std::ofstream(d / "shot.png") << "old";
             return d / "shot.png";
         },
         fs::file_type::regular},
        {"a regular file next to a FILE.part of someone else",
         [](const fs::path& d) {
             std::ofstream(d / "shot.png.part") << "keep me";
             return d / "shot.png";
         },
         fs::file_type::regular},
        {"a symbolic link to a file",
         [](const fs::path& d) {
             std::ofstream(d / "real.png") << "old";
             fs::create_symlink(d / "real.png", d / "link.png");
             return d / "link.png";
         },
         fs::file_type::symlink},
        {"/dev/null", [](const fs::path&) { return fs::path("/dev/null"); },
         fs::file_type::character},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_))
            fs::remove_all(e.path());
        const fs::path target = c.make(dir_);
        std::string error;
        ASSERT_TRUE(writeOutputFile(target, bytes, error)) << error;
        EXPECT_EQ(fs::symlink_status(target).type(), c.typeAfter);
        if (c.typeAfter != fs::file_type::character) {
            EXPECT_TRUE(readFile(target) == bytes);
        }
        if (fs::exists(dir_ / "shot.png.part")) {
            EXPECT_EQ(readFile(dir_ / "shot.png.part"), "keep me");
        }
        EXPECT_EQ(othersThan({"shot.png", "shot.png.part", "real.png", "link.png"}), 0);
    }
}

TEST_F(FileOutputTest, AFifoStaysAFifoAndGetsTheBytes) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(fifo); });
    std::string error;
    EXPECT_TRUE(writeOutputFile(fifo, "scene dump\n", error)) << error;
    reader.join();
    EXPECT_EQ(received, "scene dump\n");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

TEST_F(FileOutputTest, AFullDeviceOrAFolderIsAFailedWrite) {
    std::string error;
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(writeOutputFile("/dev/full", std::string(5000, 'x'), error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
        EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
    }
    fs::create_directories(dir_ / "folder");
    EXPECT_FALSE(writeOutputFile(dir_ / "folder", "x", error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_EQ(othersThan({"folder"}), 0);
}

}  // namespace
}  // namespace lumo::host
