/*
 * Writes the player's input as a play script, one command per line, with time kept as a count of
 * frames at 60 a second. A recording is opened, started with its header, fed events and finished;
 * opening and starting are separate so that an old file is cut only once recording really begins.
 * Each event first writes out the frames waited since the last one. After a failure the message
 * stays in error_ and later lines are dropped, so callers can go on and learn the result from
 * finish().
 */
#include "host/common/PlayRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/common/FileOutput.h"

namespace lumo::host {
namespace fs = std::filesystem;

PlayRecorder::~PlayRecorder() {
    close();
    // Opened but never started (the window did not open): a file made for it goes again.
    if (!started_ && created_)
        ::unlink(file_.c_str());
}

void PlayRecorder::close() {
    if (fd_ < 0)
        return;
    // Closing can be the first place a write error shows, so its result counts, but an earlier
    // message is kept because it names the first cause.
    if (::close(fd_) != 0 && error_.empty())
        error_ = "cannot write the recording " + shownPath(file_) + ": " + std::strerror(errno);
    fd_ = -1;
}

bool PlayRecorder::open(const fs::path& file, std::string& error) {
    close();
    error_.clear();
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    std::string why;
    started_ = created_ = false;
    if (type == fs::file_type::not_found || type == fs::file_type::regular) {
        // Not cut yet: an earlier recording stays whole until start(), in case the window
        // does not open.
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0)
            why = std::strerror(errno);
        // Only a file that was not there before counts as created, so the destructor never removes
        // one the user already had.
        created_ = fd_ >= 0 && type == fs::file_type::not_found;
    } else {
        fd_ = openSpecialFile(file, why);
    }
    if (fd_ < 0) {
        // A message that already begins with "cannot write " is passed on whole, so the prefix
        // does not appear twice.
        error = why.rfind("cannot write ", 0) == 0
                    ? why
                    : "cannot write the recording " + shownPath(file) + ": " + why;
        return false;
    }
    file_ = file;
    return true;
}

bool PlayRecorder::open(const fs::path& file, const Header& h, std::string& error) {
    if (!open(file, error))
        return false;
    start(h);
    return true;
}

void PlayRecorder::start(const Header& h) {
    started_ = true;
    struct stat st {};
    // Only a regular file is cut, since pipes and devices have no length to set. If the cut fails,
    // the error set here keeps line() from writing over the old recording.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd_, 0) != 0)
        error_ = "cannot write the recording " + shownPath(file_) + ": " + std::strerror(errno);
    std::string cmd = "lumo-salon --headless --size " + std::to_string(static_cast<int>(h.frame.width)) +
                      "x" + std::to_string(static_cast<int>(h.frame.height));
    if (h.seed)
        cmd += " --seed " + std::to_string(*h.seed);
    if (h.screen)
        cmd += " --screen " + std::to_string(*h.screen);
    line("# Recorded in the window of Lumo Royal Salon. Replay from fresh progress with:");
    line("#   " + cmd + " --script " + file_.filename().string());
}

// Four decimals are fine enough to tell frames apart: 1 frame is 0.0167, 90 frames are 1.5000.
std::string PlayRecorder::seconds(long long frames) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(frames) / 60.0);
    return buf;
}

std::string PlayRecorder::point(engine::Vec2 p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

void PlayRecorder::line(const std::string& text) {
    if (fd_ < 0 || failed())
        return;
    // Straight to the file, line by line: a crash still leaves what led to it.
    if (!writeAllTo(fd_, text + "\n"))
        error_ = "cannot write the recording " + shownPath(file_) + ": " + std::strerror(errno);
}

// Must run before an event's own line, or the replay would lose the pause. A count of zero or
// below writes no wait; total_ is the running clock that up() measures drags with.
void PlayRecorder::flushWait() {
    if (frames_ > 0)
        line("wait " + seconds(frames_));
    total_ += frames_;
    frames_ = 0;
}

void PlayRecorder::down(engine::Vec2 p) {
    flushWait();
    downAt_ = total_;
    moves_ = 0;
    line("down " + point(p));
}

void PlayRecorder::move(engine::Vec2 p) {
    flushWait();
    ++moves_;
    line("move " + point(p));
}

void PlayRecorder::up(engine::Vec2 p) {
    flushWait();
    std::string text = "up " + point(p);
    // The remark is left off a plain tap, released in the frame it began and without a move. A
    // press at frame 30 let go at frame 120 gives "# a drag of 1.5000 s". A negative downAt_ means
    // no press is open.
    if (downAt_ >= 0 && (moves_ > 0 || total_ > downAt_))
        text += "   # a drag of " + seconds(total_ - downAt_) + " s";
    downAt_ = -1;
    line(text);
}

void PlayRecorder::backKey() {
    flushWait();
    line("key back");
}

// Starting the count at -1 takes the command's own frame off the next wait: if 10 frames pass
// before the next event, 9 are written, as "wait 0.1500".
void PlayRecorder::videoReady() {
    flushWait();
    line("host video-ready");
    frames_ = -1;  // the command runs the frame in which the game hears it
}

void PlayRecorder::videoClosed() {
    flushWait();
    line("host video-closed");
    frames_ = -1;
}

bool PlayRecorder::finish(std::optional<int> scene, std::optional<int> coins) {
    if (fd_ < 0)
        return !failed();
    // The last wait goes out first, so the expectations are checked at the moment the recording
    // ended, not at the last input.
    flushWait();
    line("# where the recording ended");
    if (scene)
        line("expect scene " + std::to_string(*scene));
    if (coins)
        line("expect coins " + std::to_string(*coins));
    // Closed before the result is read, because close() may itself set the error. A second call
    // finds no open file and only reports the result again.
    close();
    return !failed();
}

}  // namespace lumo::host
