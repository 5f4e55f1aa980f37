/*
 * Turns window events into script lines, using a frame counter as its clock. Each event first
 * calls flushWait, which writes the frames since the previous line as a wait, and then writes its
 * own line, so waits and events keep the order in which they happened. Call open first: without a
 * file the lines are dropped, though the counters still run.
 */
#include "host/common/PlayRecorder.h"

#include <cmath>
#include <cstdio>

namespace lumo::host {

bool PlayRecorder::open(const std::filesystem::path& file, const Header& h, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + file.string();
        return false;
    }
    std::string cmd = "lumo-salon --headless --size " + std::to_string(static_cast<int>(h.frame.width)) +
                      "x" + std::to_string(static_cast<int>(h.frame.height));
    if (h.seed)
        cmd += " --seed " + std::to_string(*h.seed);
    if (h.screen)
        cmd += " --screen " + std::to_string(*h.screen);
    // Both header lines start with '#', so the script parser skips them.
    line("# Recorded in the window of Lumo Royal Salon. Replay from fresh progress with:");
    line("#   " + cmd + " --script " + file.filename().string());
    return true;
}

std::string PlayRecorder::seconds(long long frames) {
    char buf[32];
    // Four decimals are off by at most 0.00005 s, or 0.003 of a frame.
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(frames) / 60.0);
    return buf;
}

std::string PlayRecorder::point(engine::Vec2 p) {
    return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

void PlayRecorder::line(const std::string& text) {
    if (!out_.is_open())
        return;
    out_ << text << "\n";
    out_.flush();  // a crash still leaves what led to it
}

void PlayRecorder::flushWait() {
    if (frames_ > 0)
        line("wait " + seconds(frames_));
    total_ += frames_;
    frames_ = 0;
}

void PlayRecorder::down(engine::Vec2 p) {
    flushWait();
    // flushWait has just brought total_ up to date, so this marks the frame of the touch itself.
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
    if (downAt_ >= 0 && (moves_ > 0 || total_ > downAt_))
        text += "   # a drag of " + seconds(total_ - downAt_) + " s";
    downAt_ = -1;
    line(text);
}

void PlayRecorder::backKey() {
    flushWait();
    line("key back");
}

void PlayRecorder::videoReady() {
    flushWait();
    line("host video-ready");
    // From -1 the next frame() brings the counter to 0, so no wait is written for that frame.
    frames_ = -1;  // the command runs the frame in which the game hears it
}

void PlayRecorder::videoClosed() {
    flushWait();
    line("host video-closed");
    frames_ = -1;
}

void PlayRecorder::finish(std::optional<int> scene, std::optional<int> coins) {
    if (!out_.is_open())
        return;
    // The last wait has to come before the expectations, or the replay would check them too early.
    flushWait();
    line("# where the recording ended");
    if (scene)
        line("expect scene " + std::to_string(*scene));
    if (coins)
        line("expect coins " + std::to_string(*coins));
    out_.close();
}

}  // namespace lumo::host
