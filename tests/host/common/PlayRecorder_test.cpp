/*
 * A recorder is fed frames, touches and host reports, and the play script it writes is checked. It
 * counts frame() calls and turns the count into a wait line ahead of the next event, at 60 frames
 * a second; finish() closes the script with the expected scene and coins. The fixture opens the
 * recorder in SetUp(), so its tests go straight to events. The stream tests open recorders of
 * their own to see what happens when writing fails, when a pipe has no reader and when nothing is
 * ever recorded.
 */
#include "host/common/PlayRecorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/common/FileOutput.h"
#include "host/common/PlayScript.h"

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

class PlayRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time from writing to one file.
        file_ = fs::temp_directory_path() / ("lumo-recorder-" + std::to_string(::getpid()) + ".play");
        std::string error;
        ASSERT_TRUE(rec_.open(file_, {{576, 768}, 5, std::nullopt}, error)) << error;
    }
    void TearDown() override { fs::remove(file_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rec_.frame();
    }
    // The recording's commands, comments left out.
    std::string commands() {
        std::ifstream in(file_);
        std::string line, out;
        // Whole-line comments are dropped. A trailing one is cut from its three spaces and '#';
        // where there is none, find() gives npos and substr() keeps the whole line.
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#')
                out += line.substr(0, line.find("   #")) + "\n";
        return out;
    }

    fs::path file_;
    PlayRecorder rec_;
};

// Touches land between frames; a host report is heard in the frame its command runs, so
// the wait after it is one frame shorter. What comes out is a script the player parses.
TEST_F(PlayRecorderTest, WaitsCountFramesAndAHostReportTakesTheFrameItIsHeardIn) {
    frames(150);
    // Positions are rounded to whole pixels, giving 288,618. No frame passes before the lift, so
    // no wait is written between the two.
    rec_.down({288.4f, 617.6f});
    rec_.up({288, 618});
    frames(3);
    rec_.down({450, 400});
    frames(1);
    rec_.move({420, 400});
    frames(2);
    rec_.up({380, 400});
    frames(12);
    rec_.videoReady();
    // One of the 61 frames goes to the host report itself, which leaves 60, or 1.0000 s. The key
    // below gets no such deduction: its single frame stays a wait of 0.0167.
    frames(61);
    rec_.backKey();
    frames(1);
    rec_.videoClosed();
    // This single frame is used up by the report, so no wait line follows it.
    frames(1);
    rec_.finish(3, 7);
    EXPECT_EQ(commands(),
              "wait 2.5000\ndown 288,618\nup 288,618\nwait 0.0500\ndown 450,400\nwait 0.0167\n"
              "move 420,400\nwait 0.0333\nup 380,400\nwait 0.2000\nhost video-ready\n"
              "wait 1.0000\nkey back\nwait 0.0167\nhost video-closed\nexpect scene 3\nexpect coins 7\n");
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("--size 576x768 --seed 5"), std::string::npos);
    // The finger was down for 1 + 2 frames, and 3 / 60 is 0.05. The remark is in a comment, so it
    // is looked for in the full text and not in commands().
    EXPECT_NE(text.str().find("a drag of 0.0500 s"), std::string::npos);
    const PlayScript script = parsePlayScript(text.str(), "recording");
    EXPECT_TRUE(script.ok());
}

TEST_F(PlayRecorderTest, AWaitOfNFramesIsExactlyNStepsOfTheReplay) {
    // Seconds are written with four decimals, so a wait is off by at most 0.00005 s, or 0.003 of a
    // frame, and rounding gets the count back: 7 frames are written as 0.1167, and 0.1167 * 60 =
    // 7.002.
    for (long long n : {1LL, 7LL, 59LL, 61LL, 12345LL})
        EXPECT_EQ(std::llround(std::stod(PlayRecorder::seconds(n)) * 60.0), n) << n;
}

// The recording is checked as it is written: a stream that fills up says so, and finish()
// reports a recording that is not whole.
TEST(PlayRecorderStream, AFailedWriteIsReportedAndTheRecordingCutThere) {
    // Writing past the file-size limit raises a signal that ends the process by default. It has to
    // be ignored before the limit is lowered, so that the write fails with an error instead.
    ignoreFileSizeSignal();
    const fs::path dir = fs::temp_directory_path() / ("lumo-recorder-io-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const struct {
        const char* what;
        fs::path file;
        rlim_t sizeLimit;  // RLIM_INFINITY: as it is
        const char* why;
    } cases[] = {
        {"a full device", "/dev/full", RLIM_INFINITY, "No space left on device"},
        {"a file-size limit", dir / "limited.play", 300, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!fs::exists(c.file.parent_path()))
            continue;
        PlayRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(c.file, {{576, 768}, 5, std::nullopt}, error)) << error;
        rlimit limit = old;
        // Only the soft limit is lowered, and to no more than the hard one, so the old value can
        // be put back without privileges.
        limit.rlim_cur = std::min(c.sizeLimit, old.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A down and an up line take at least 18 bytes, so 100 rounds go well past the limit of
        // 300.
        for (int i = 0; i < 100; ++i) {
            rec.frame();
            rec.down({float(i), 10});
            rec.up({float(i), 10});
        }
        // finish() runs while the limit still holds, so text left in a buffer meets it too. The
        // limit is lifted before the checks, whose own output may go to a file.
        const bool whole = rec.finish(2, 0);
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(whole);
        EXPECT_TRUE(rec.failed());
        EXPECT_NE(rec.error().find(c.why), std::string::npos) << rec.error();
    }
    fs::remove_all(dir);
}

TEST(PlayRecorderStream, AFifoWithoutAReaderIsRefusedAtOnce) {
    const fs::path fifo = fs::temp_directory_path() / ("lumo-recorder-fifo-" + std::to_string(::getpid()));
    fs::remove(fifo);
    // Opening a pipe for writing normally blocks until someone reads from it. A recorder that
    // waited like that would hang here instead of returning an error.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PlayRecorder rec;
    std::string error;
    EXPECT_FALSE(rec.open(fifo, error));
    EXPECT_NE(error.find("nothing is reading from it"), std::string::npos) << error;
    EXPECT_FALSE(rec.isOpen());
    fs::remove(fifo);
}

// The file is opened before the window: when the window then fails, an earlier recording
// is left whole and a file made for nothing is removed.
TEST(PlayRecorderStream, ARecorderNeverStartedLeavesTheDiskAsItWas) {
    const fs::path dir = fs::temp_directory_path() / ("lumo-recorder-unstarted-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // a recorder opens the file.
    std::ofstream(dir / "old.play") << "wait 1\n";
    for (const char* name : {"old.play", "new.play"}) {
        PlayRecorder rec;
        std::string error;
        // This form of open() is given no size or seed. The recorder is destroyed at the end of
        // each round, so whatever it tidies up is done before the checks below.
        ASSERT_TRUE(rec.open(dir / name, error)) << error;
    }
    std::ifstream in(dir / "old.play");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "wait 1\n");
    EXPECT_FALSE(fs::exists(dir / "new.play"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo::host
