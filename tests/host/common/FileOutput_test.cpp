// Screenshots and scene dumps written onto whatever the name already is.
#include "host/common/FileOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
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

// A file that cannot be opened reads as an empty string, so a missing target shows up as a
// difference in content.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo-output-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since the tests count
        // the files in this folder.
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

// Each row prepares a target and names the file type it must have afterwards. The link has to stay
// a link while the file behind it gets the new bytes, which readFile() sees by following it.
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
             // The name is the target's with ".part" added, an obvious choice for a temporary
             // file, so a writer that took it blindly would destroy this content.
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
        // The rows reuse the same names, so a file left by one row would change what the next one
        // tests.
        for (const auto& e : fs::directory_iterator(dir_))
            fs::remove_all(e.path());
        const fs::path target = c.make(dir_);
        std::string error;
        ASSERT_TRUE(writeOutputFile(target, bytes, error)) << error;
        // symlink_status() looks at the link itself; status() would follow it and report a regular
        // file.
        EXPECT_EQ(fs::symlink_status(target).type(), c.typeAfter);
        // Bytes written to /dev/null cannot be read back.
        if (c.typeAfter != fs::file_type::character) {
            // Compared inside EXPECT_TRUE so that a failure does not print 70000 bytes twice.
            EXPECT_TRUE(readFile(target) == bytes);
        }
        // Only one row creates this file. In the others a leftover temporary of that name fails
        // here, which is why the count below may leave it out.
        if (fs::exists(dir_ / "shot.png.part")) {
            EXPECT_EQ(readFile(dir_ / "shot.png.part"), "keep me");
        }
        EXPECT_EQ(othersThan({"shot.png", "shot.png.part", "real.png", "link.png"}), 0);
    }
}

// The read end is opened with O_NONBLOCK because a plain open would wait for a writer, and the
// writer comes later on this same thread.
TEST_F(FileOutputTest, AFifoStaysAFifoAndGetsTheBytes) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the write, as `cat pipe &` would be.
    const int in = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(in, 0);
    ::fcntl(in, F_SETFL, 0);
    std::string received;
    std::thread reader([&] {
        char buf[256];
        ssize_t n;
        while ((n = ::read(in, buf, sizeof buf)) > 0)
            received.append(buf, static_cast<size_t>(n));
    });
    std::string error;
    EXPECT_TRUE(writeOutputFile(fifo, "scene dump\n", error)) << error;
    // The thread appends to received, so it must have ended before the comparison.
    reader.join();
    ::close(in);
    EXPECT_EQ(received, "scene dump\n");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

// A plain open of a FIFO for writing waits until somebody reads, so a writer without a check would
// hang this test.
TEST_F(FileOutputTest, AFifoWithoutAReaderFailsAtOnceInsteadOfWaiting) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir_ / "link");
    // Through the link the answer must be the same, so the kind of file has to be judged at the
    // link's end.
    for (const fs::path& target : {fifo, dir_ / "link"}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(writeOutputFile(target, "never read", error));
        EXPECT_NE(error.find("nothing is reading from it"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    }
}

// Under a file-size limit the write fails with EFBIG instead of the process being killed,
// and the temporary file is gone.
TEST_F(FileOutputTest, AFileSizeLimitIsAFailedWriteWithNothingLeftBehind) {
    // Exceeding the limit raises SIGXFSZ, which by default ends the process, so this comes before
    // the limit is lowered.
    ignoreFileSizeSignal();
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit changes; with the hard one kept, the old value can be restored without
    // privileges.
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The result is checked after the limit is back, so that the test's own output is not cut by
    // it.
    const bool ok = writeOutputFile(dir_ / "shot.png", std::string(70000, 'p'), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    // Nothing is exempt here: the target itself must not exist either.
    EXPECT_EQ(othersThan({}), 0);
}

// A message never hands a path's raw control bytes to the terminal.
TEST_F(FileOutputTest, FailuresNameThePathWithItsControlBytesEscaped) {
    std::ofstream(dir_ / "a-file") << "x";
    const fs::path cwd = fs::current_path();
    // Relative targets keep the temporary folder out of the messages, so the quoted paths can be
    // matched whole.
    fs::current_path(dir_);
    // In shown, the escape byte appears as the four characters \x1b and the newline as \x0a.
    const struct {
        const char* what;
        fs::path target;
        const char* shown;
    } cases[] = {
        {"a folder to make", "a-file/red\x1b[31m/shot.png", "'a-file/red\\x1b[31m'"},
        {"a folder in the way", "d\x1b[2J\n", "'d\\x1b[2J\\x0a': it is a folder"},
    };
    fs::create_directories(dir_ / "d\x1b[2J\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(writeOutputFile(c.target, "x", error));
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
    // Restored before TearDown() removes the folder. The loop uses EXPECT, not ASSERT, so a failed
    // row still gets here.
    fs::current_path(cwd);
}

TEST_F(FileOutputTest, AFullDeviceOrAFolderIsAFailedWrite) {
    std::string error;
    // This device, which answers writes with ENOSPC, does not exist on every system.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(writeOutputFile("/dev/full", std::string(5000, 'x'), error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
        EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
    }
    fs::create_directories(dir_ / "folder");
    EXPECT_FALSE(writeOutputFile(dir_ / "folder", "x", error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    // Neither failure may leave a temporary file beside the folder.
    EXPECT_EQ(othersThan({"folder"}), 0);
}

}  // namespace
}  // namespace lumo::host
