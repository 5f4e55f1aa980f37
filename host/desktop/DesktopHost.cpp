#include "host/desktop/DesktopHost.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "engine/audio/SilentAudio.h"
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Director.h"
#include "engine/storage/sqlite/SqliteStore.h"
#include "host/common/FileOutput.h"
#ifdef LUMO_HAVE_GL
#include "engine/render/gl/GlPainter.h"
#endif
#include "host/common/FrameStats.h"
#include "host/common/GameLink.h"
#include "host/common/GpuRenderer.h"
#include "host/common/HostOptions.h"
#include "host/common/NodeQuery.h"
#include "host/common/Paths.h"
#include "host/common/PlayRecorder.h"
#include "host/common/Session.h"
#include "host/common/StandInOverlay.h"
#include "host/desktop/DesktopWindow.h"

namespace lumo::host {
namespace {

using Clock = std::chrono::steady_clock;
// Sets the pace in the foreground and is also the fixed step of a recorded game, so changing it
// changes the timing of recordings too.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kBackgroundFrameSeconds = 0.1;
// A frame that took longer (a stall, a window drag) advances the game by no more than this.
constexpr float kMaxFrameTime = 0.1f;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The one finger: the left mouse button or the first touchscreen finger, whichever came
// first, until it lifts. Window pixels from SDL have the origin at the top left.
// While recording, what reaches the game is written down; touches the stand-in takes are
// not, since headless it has no panels to take them.
class Finger {
public:
    enum class Source { None, Mouse, Touch };

    Finger(StandInHost& standIn, PlayRecorder* recorder) : standIn_(standIn), recorder_(recorder) {}

    // A press while another is held is ignored, so the game hears one finger at a time. Whether to
    // record is settled here for the whole gesture, so its moves and release are treated like its
    // press. takesTouch() has to be asked before touchBegan(), because the touch itself may open
    // or close a panel. The recorder gets the top-left point, the game the converted one.
    void down(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != Source::None)
            return;
        source_ = s;
        id_ = id;
        recording_ = recorder_ && !standIn_.takesTouch(toWindow(topLeft));
        if (recording_)
            recorder_->down(topLeft);
        input().touchBegan(toWindow(topLeft));
    }
    // Mouse motion with no button held ends here, since the source is then None. The id matters
    // only for touches; the mouse passes 0 throughout.
    void move(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != s || (s == Source::Touch && id != id_))
            return;
        if (recording_)
            recorder_->move(topLeft);
        input().touchMoved(toWindow(topLeft));
    }
    void up(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != s || (s == Source::Touch && id != id_))
            return;
        // Freed here so that the next press, from either source, is accepted. The recorder's flag
        // is cleared only after it has been used for this release.
        source_ = Source::None;
        if (recording_)
            recorder_->up(topLeft);
        recording_ = false;
        input().touchEnded(toWindow(topLeft));
    }
    // Focus went elsewhere with the finger down: the game must not wait for an "up".
    void cancel() {
        if (source_ == Source::None)
            return;
        // The real release may still arrive later; with no source set, up() ignores it, so the
        // game does not hear an end after the cancel.
        source_ = Source::None;
        input().touchCancelled();
    }

private:
    static engine::EventDispatcher& input() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    static engine::Vec2 toWindow(engine::Vec2 topLeft) {
        return scriptToWindow(topLeft, engine::Director::getInstance()->getFrameSize());
    }
    StandInHost& standIn_;
    // Borrowed, and null when nothing is being recorded.
    PlayRecorder* recorder_;
    Source source_ = Source::None;
    SDL_FingerID id_ = 0;
    bool recording_ = false;
};

// The window's events, turned into what the game hears: the finger, the back key, going
// to the background and back, and the window's size as the frame size.
class WindowEvents {
public:
    // Keeps references to the session and window and the bare recorder pointer, so all of them
    // must outlive this object.
    WindowEvents(Session& session, DesktopWindow& window, PlayRecorder* recorder)
        : session_(session),
          window_(window),
          recorder_(recorder),
          finger_(session.standIn(), recorder) {}

    // Handles everything pending; false once the window was closed.
    bool poll() {
        SDL_Event e;
        // Empties the whole queue, so events behind a quit are still handled in the same call.
        // Once running_ is false nothing sets it back.
        while (SDL_PollEvent(&e))
            handle(e);
        return running_;
    }
    [[nodiscard]] bool background() const { return background_; }

private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                running_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const engine::Vec2 at(static_cast<float>(e.button.x),
                                          static_cast<float>(e.button.y));
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        finger_.down(Finger::Source::Mouse, 0, at);
                    else
                        finger_.up(Finger::Source::Mouse, 0, at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    finger_.move(Finger::Source::Mouse, 0,
                                 {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const engine::Vec2 at = window_.touchToPixels(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERDOWN)
                    finger_.down(Finger::Source::Touch, e.tfinger.fingerId, at);
                if (e.type == SDL_FINGERMOTION)
                    finger_.move(Finger::Source::Touch, e.tfinger.fingerId, at);
                if (e.type == SDL_FINGERUP)
                    finger_.up(Finger::Source::Touch, e.tfinger.fingerId, at);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    if (!background_) {
                        if (recorder_ && session_.standIn().panel() == Panel::None)
                            recorder_->backKey();
                        session_.pressBack();
                    }
                } else if (e.key.keysym.sym == SDLK_F11) {
                    engine::logDebug("host", "F11: full screen toggled");
                    window_.toggleFullscreen();
                    followWindowSize();
                }
                break;
            case SDL_WINDOWEVENT:
                // Only the game's own window: SDL also reports on others it made (the
                // OpenGL probe), whose focus says nothing about the game's.
                if (e.window.windowID == window_.windowId())
                    windowEvent(e.window);
                break;
            default:
                break;
        }
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                toBackground(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                toBackground(false);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                window_.invalidate();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Makes the next frame redraw and send the whole surface; otherwise only changed
                // parts would be sent, onto a surface that may have been replaced.
                window_.invalidate();
                followWindowSize();
                break;
            default:
                break;
        }
    }

    // Screens built from now on use the size the window really has; the current one stays
    // as it was built.
    void followWindowSize() {
        const engine::Size size = window_.pixelSize();
        engine::Director::getInstance()->setFrameSize(size);
        engine::logDebug("host", "frame size " + std::to_string(static_cast<int>(size.width)) +
                                     "x" + std::to_string(static_cast<int>(size.height)));
    }

    // Minimising can bring both a "minimized" and a "focus lost" event, and coming back can bring
    // a pair as well. Dropping repeats gives the game one call for each real change.
    void toBackground(bool bg) {
        if (bg == background_)
            return;
        background_ = bg;
        if (bg) {
            // Comes before enterBackground(), so the game hears the touch end while it is still in
            // the foreground.
            finger_.cancel();
            session_.game().enterBackground();
        } else {
            session_.game().enterForeground();
        }
    }

    Session& session_;
    DesktopWindow& window_;
    PlayRecorder* recorder_;
    Finger finger_;
    bool running_ = true;
    bool background_ = false;
};

// 60 frames a second (10 in the background); a late frame starts the next one at once
// instead of catching up.
class FramePacer {
public:
    explicit FramePacer(Clock::time_point start) : next_(start) {}
    void waitForNext(bool background) {
        // The due time moves on from the previous due time, not from now, so small sleep errors do
        // not add up. If a frame was due at 100 ms, the next is due at about 116.7: work done at
        // 110 sleeps 6.7 ms, while work done at 130 moves the due time to 130, returns at once and
        // makes the following frame due at about 146.7.
        next_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(background ? kBackgroundFrameSeconds : kFrameSeconds));
        if (next_ < Clock::now())
            next_ = Clock::now();
        std::this_thread::sleep_until(next_);
    }

private:
    Clock::time_point next_;
};

// The compositor's frame buffer as it is, or the director's last frame as an image.
void presentFrame(DesktopWindow& window) {
    auto* director = engine::Director::getInstance();
#ifdef LUMO_HAVE_GL
    if (auto* gpu = dynamic_cast<engine::gl::GlPainter*>(director->getPainter())) {
        const engine::Size size = window.pixelSize();
        gpu->present(static_cast<int>(size.width), static_cast<int>(size.height));
        window.swap();
        return;
    }
#endif
    auto* compositor = dynamic_cast<engine::Compositor*>(director->getPainter());
    if (compositor && compositor->frameBuffer()) {
        pixman_image_t* fb = compositor->frameBuffer();
        std::vector<PixelRect> changed;
        for (const engine::PixelBox& b : compositor->takeChanges())
            changed.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        window.presentFrameBuffer(pixman_image_get_data(fb), pixman_image_get_width(fb),
                                  pixman_image_get_height(fb), pixman_image_get_stride(fb),
                                  &changed);
    } else {
        window.present(director->getLastFrame());
    }
}

// Which renderer drew, and for the GPU renderer what it sent per frame. (The process's CPU
// share is the frame statistics' line, over the frames they count.)
void printRendererStats(std::ostream& out) {
    auto* painter = engine::Director::getInstance()->getPainter();
    const char* name = dynamic_cast<engine::Compositor*>(painter) ? "cpu" : "gl";
    out << "renderer " << name << "\n";
#ifdef LUMO_HAVE_GL
    if (auto* gpu = dynamic_cast<engine::gl::GlPainter*>(painter); gpu && gpu->frames() > 0) {
        char line[256];
        const auto& t = gpu->totals();
        const double n = static_cast<double>(gpu->frames());
        std::snprintf(line, sizeof line,
                      "gl per frame: %.1f draw calls for %.1f draws, %.2f uploads (%.1f KB), "
                      "%.1f texture binds, %.2f blend changes, %.2f target binds, %.2f read-backs\n",
                      t.drawCalls / n, t.quads / n, t.uploads / n, t.uploadBytes / n / 1024.0,
                      t.textureBinds / n, t.blendChanges / n, t.targetBinds / n, t.readBacks / n);
        out << line;
    }
#endif
}

DesktopWindow::Options windowOptions(const HostOptions& o, const GameLink& game) {
    const GameLink::GLBits gl = game.glBits();
    DesktopWindow::Options wo;
    wo.size = o.size.value_or(kDesktopSize);
    wo.red = gl.red;
    wo.green = gl.green;
    wo.blue = gl.blue;
    wo.alpha = gl.alpha;
    wo.depth = gl.depth;
    wo.stencil = gl.stencil;
    wo.renderer = o.renderer.value_or("");
    return wo;
}

SessionOptions sessionOptions(const HostOptions& o, const DesktopWindow& window) {
    SessionOptions so;
    so.mode = HostMode::Desktop;
    so.frame = window.pixelSize();
    so.dataDir = o.dataDir.value_or(defaultDataDir());
    so.cacheDir = defaultCacheDir();
    so.picturesDir = defaultPicturesDir();
    so.openMailer = true;
    so.ads = o.ads;
    so.paintEveryFrame = true;
    so.compositorThreads = o.threads;
    so.assets = assetsFolder(o.assets);
    so.screen = o.screen;
    if (window.usesGl())
        so.makePainter = gpuPainterMaker(std::cerr);
    return so;
}

}  // namespace

int runDesktop(const HostOptions& o, std::ostream& out, std::ostream& err) {
    // Declared first, so it runs last: after the session has closed the sound and the
    // window is gone, SDL lets go of what it still holds (its D-Bus connection).
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdlQuit;
    ignoreFileSizeSignal();
    std::unique_ptr<GameLink> game = makeGameLink();

    // The recording's file first: one that cannot be written (a FIFO nothing reads from
    // among them) is refused before a window opens.
    std::string error;
    PlayRecorder recorder;
    if (o.record && !recorder.open(*o.record, error)) {
        err << "lumo-salon: --record: " << error << "\n";
        return 2;
    }

    DesktopWindow window;
    if (!window.open(windowOptions(o, *game), error)) {
        err << "lumo-salon: " << error << "\n"
            << "lumo-salon: without a display, try: lumo-salon --headless --demo shots\n";
        return 1;
    }
    if (o.seed)
        ::srand48(static_cast<long>(*o.seed));
    std::unique_ptr<engine::AudioBackend> audio;
    if (o.mute) {
        audio = std::make_unique<engine::SilentAudio>();
    } else {
        audio = engine::makeSdlMixerAudio();
    }
    Session session(sessionOptions(o, window), std::move(game), std::move(audio));
    if (!session.launch(error)) {
        err << "lumo-salon: " << error << "\n";
        return 1;
    }
    session.standIn().setView(std::make_unique<StandInOverlay>());
    if (session.store() && session.store()->inUseElsewhere()) {
        // The other window keeps saving; this one plays on without writing over it.
        engine::logWarn("host", "the data folder of \"" + session.store()->filePath() +
                                    "\" is in use by another running game; progress made in "
                                    "this window is not saved");
        session.standIn().notice("Another game is using this data folder: progress here is not saved");
    }
    // The GPU renderer could not run in the window's context: the compositor draws.
    if (window.usesGl() &&
        dynamic_cast<engine::Compositor*>(engine::Director::getInstance()->getPainter()))
        window.dropGl();

    if (o.record) {
        recorder.start({window.pixelSize(), o.seed, o.screen});
        session.standIn().setVideoReportObserver([&recorder](bool ready) {
            if (ready)
                recorder.videoReady();
            else
                recorder.videoClosed();
        });
    }
    PlayRecorder* recording = recorder.isOpen() ? &recorder : nullptr;

    auto* director = engine::Director::getInstance();
    WindowEvents events(session, window, recording);
    FrameStats stats;
    const auto start = Clock::now();
    FramePacer pacer(start);
    auto last = start;
    auto prevFrameStart = start;
    bool running = true;
    bool recordingFailureShown = false;
    while (running) {
        const auto frameStart = Clock::now();
        running = events.poll();

        // A recording steps the game's clock exactly as a headless replay does.
        const float dt =
            recording ? static_cast<float>(kFrameSeconds)
                      : std::min(kMaxFrameTime, static_cast<float>(seconds(frameStart - last)));
        last = frameStart;
        if (recording) {
            recording->frame();
            if (recording->failed() && !recordingFailureShown) {
                recordingFailureShown = true;
                err << "lumo-salon: " << recording->error() << "; the recording stops here\n";
                window.setTitle(windowOptions(o, session.game()).title +
                                " - recording stopped: " + recording->error());
            }
        }
        const auto tickStart = Clock::now();
        session.step(dt);
        const auto tickEnd = Clock::now();
        if (session.standIn().quitRequested())
            running = false;
        presentFrame(window);
        const auto frameEnd = Clock::now();

        if (o.frameStats) {
            stats.frame(seconds(frameStart - start), seconds(frameStart - prevFrameStart),
                        seconds(frameEnd - frameStart), seconds(tickEnd - tickStart),
                        events.background(), director->getFrameCount(),
                        FrameStats::processCpuSeconds());
        }
        prevFrameStart = frameStart;
        if (o.quitAfter && seconds(frameEnd - start) >= *o.quitAfter)
            running = false;
        pacer.waitForNext(events.background());
    }
    int rc = 0;
    if (recording) {
        if (recording->finish(session.game().currentScene(), session.game().coins())) {
            out << "lumo-salon: recorded " << o.record->string() << "\n";
        } else {
            err << "lumo-salon: the recording is not whole: " << recording->error() << "\n";
            rc = 1;
        }
    }
    if (o.frameStats) {
        stats.print(out, director->getFrameSize(), seconds(Clock::now() - start),
                    director->getFrameCount());
        printRendererStats(out);
    }
    return rc;
}

}  // namespace lumo::host
