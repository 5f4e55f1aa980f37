#pragma once
// Writes what a player does in the window as a play script that replays the same game
// headless: every touch with its position (window pixels, origin at the top left), the
// back key, the host's rewarded-video reports, and the waits between them counted in frames
// of the game's clock. The window steps the game by exactly 1/60 s a frame while it records,
// so `lumo-salon --headless --seed N --size WxH --script FILE` plays the same frames.
//
// Touches and back presses that the desktop stand-in takes (an open panel, the banner) are
// left out: headless, those panels close at once and the game never saw them.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace lumo::host {

class PlayRecorder {
public:
    struct Header {
        engine::Size frame;
        std::optional<long long> seed;
        std::optional<int> screen;
    };

    PlayRecorder() = default;
    ~PlayRecorder();
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Opens FILE for writing (a regular file is replaced; a device or FIFO is written as it
    // is, and a FIFO nothing reads from is refused at once); false and a reason when it
    // cannot. Nothing is written or cut yet; a recorder destroyed before start() removes a
    // file it made and leaves one that was there as it was.
    bool open(const std::filesystem::path& file, std::string& error);
    // Cuts a regular file and writes the first lines: how to replay the recording.
    void start(const Header& header);
    // open() and start() in one.
    bool open(const std::filesystem::path& file, const Header& header, std::string& error);
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    // A write failed (a full disk or device, a file-size limit, a reader that went away):
    // the recording is cut there; error() says why. Nothing more is written.
    [[nodiscard]] bool failed() const { return !error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }

    // One frame of the game ran.
    void frame() { ++frames_; }

    void down(engine::Vec2 topLeft);
    void move(engine::Vec2 topLeft);
    void up(engine::Vec2 topLeft);
    void backKey();
    // The host told the game a rewarded video is ready / closed. The game hears it in the
    // next frame, which the replayed command runs itself.
    void videoReady();
    void videoClosed();

    // The state the replay must reach, then closes the file. Nothing is written for an
    // unknown value. False when the recording is not whole (failed() says why).
    bool finish(std::optional<int> scene, std::optional<int> coins);

    // "0.1833" for 11 frames: exact after the script's rounding to whole 1/60 s steps.
    static std::string seconds(long long frames);
    static std::string point(engine::Vec2 topLeft);

private:
    void line(const std::string& text);
    void flushWait();

    void close();

    int fd_ = -1;
    bool created_ = false;  // open() made the file
    bool started_ = false;
    std::filesystem::path file_;
    std::string error_;
    long long frames_ = 0;   // frames since the last line, not yet written as a wait
    long long downAt_ = -1;  // the frame count at the last "down", for the drag's length
    long long total_ = 0;    // frames written so far
    int moves_ = 0;
};

}  // namespace lumo::host
