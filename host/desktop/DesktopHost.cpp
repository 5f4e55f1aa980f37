#include "host/desktop/DesktopHost.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/audio/sdl_mixer/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Director.h"
#include "host/common/GameLink.h"
#include "host/common/HostOptions.h"
#include "host/common/NodeQuery.h"
#include "host/common/Paths.h"
#include "host/common/Session.h"
#include "host/common/StandInOverlay.h"
#include "host/desktop/DesktopWindow.h"

namespace lumo::host {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame that took longer (a stall, a window drag) advances the game by no more than this.
constexpr float kMaxFrameTime = 0.1f;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The one finger: the left mouse button or the first touchscreen finger, whichever came
// first, until it lifts. Window pixels from SDL have the origin at the top left.
class Finger {
public:
    enum class Source { None, Mouse, Touch };

    void down(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != Source::None)
            return;
        source_ = s;
        id_ = id;
        input().touchBegan(toWindow(topLeft));
    }
    void move(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != s || (s == Source::Touch && id != id_))
            return;
        input().touchMoved(toWindow(topLeft));
    }
    void up(Source s, SDL_FingerID id, engine::Vec2 topLeft) {
        if (source_ != s || (s == Source::Touch && id != id_))
            return;
        source_ = Source::None;
        input().touchEnded(toWindow(topLeft));
    }
    // Focus went elsewhere with the finger down: the game must not wait for an "up".
    void cancel() {
        if (source_ == Source::None)
            return;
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
    Source source_ = Source::None;
    SDL_FingerID id_ = 0;
};

}  // namespace

int runDesktop(const HostOptions& o, std::ostream& out, std::ostream& err) {
    // Declared first, so it runs last: after the session has closed the sound and the
    // window is gone, SDL lets go of what it still holds (its D-Bus connection).
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdlQuit;
    std::unique_ptr<GameLink> game = makeGameLink();
    const GameLink::GLBits gl = game->glBits();

    DesktopWindow window;
    DesktopWindow::Options wo;
    wo.size = o.size.value_or(kDesktopSize);
    wo.red = gl.red;
    wo.green = gl.green;
    wo.blue = gl.blue;
    wo.alpha = gl.alpha;
    wo.depth = gl.depth;
    wo.stencil = gl.stencil;
    std::string error;
    if (!window.open(wo, error)) {
        err << "lumo-salon: " << error << "\n"
            << "lumo-salon: without a display, try: lumo-salon --headless --demo shots\n";
        return 1;
    }

    SessionOptions so;
    so.mode = HostMode::Desktop;
    so.frame = window.pixelSize();
    so.dataDir = o.dataDir.value_or(defaultDataDir());
    so.cacheDir = defaultCacheDir();
    so.picturesDir = defaultPicturesDir();
    so.openMailer = true;
    so.paintEveryFrame = true;
    so.compositorThreads = o.threads;
    so.screen = o.screen;
    so.assets = assetsFolder(o.assets);
    if (o.seed)
        ::srand48(static_cast<long>(*o.seed));

    std::unique_ptr<engine::AudioBackend> audio;
    if (o.mute) {
        audio = std::make_unique<engine::SilentAudio>();
    } else {
        audio = engine::makeSdlMixerAudio();
    }

    Session session(so, std::move(game), std::move(audio));
    if (!session.launch(error)) {
        err << "lumo-salon: " << error << "\n";
        return 1;
    }
    session.standIn().setView(std::make_unique<StandInOverlay>());

    auto* director = engine::Director::getInstance();
    Finger finger;
    bool running = true;
    bool background = false;
    auto toBackground = [&](bool bg) {
        if (bg == background)
            return;
        background = bg;
        if (bg) {
            finger.cancel();
            session.game().enterBackground();
        } else {
            session.game().enterForeground();
        }
    };

    std::vector<double> intervals, work, ticks;
    const auto start = Clock::now();
    auto last = start;
    auto nextFrame = start;
    auto prevFrameStart = start;
    // Statistics leave out the first second (start-up and the first screen's loading).
    std::optional<Clock::time_point> statsStart;
    unsigned long long statsFrames = 0;

    while (running) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        finger.down(
                            Finger::Source::Mouse, 0,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        finger.move(
                            Finger::Source::Mouse, 0,
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        finger.up(Finger::Source::Mouse, 0,
                                  {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions are fractions of the window.
                    const engine::Size f = director->getFrameSize();
                    const engine::Vec2 at(e.tfinger.x * f.width, e.tfinger.y * f.height);
                    if (e.type == SDL_FINGERDOWN)
                        finger.down(Finger::Source::Touch, e.tfinger.fingerId, at);
                    if (e.type == SDL_FINGERMOTION)
                        finger.move(Finger::Source::Touch, e.tfinger.fingerId, at);
                    if (e.type == SDL_FINGERUP)
                        finger.up(Finger::Source::Touch, e.tfinger.fingerId, at);
                    break;
                }
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                        if (!background)
                            session.pressBack();
                    } else if (e.key.keysym.sym == SDLK_F11) {
                        window.toggleFullscreen();
                    }
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            toBackground(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            toBackground(false);
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            window.invalidate();
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            window.invalidate();
                            // Screens built from now on use the new size; the current one
                            // stays as it was built.
                            director->setFrameSize(window.pixelSize());
                            break;
                        default:
                            break;
                    }
                    break;
                default:
                    break;
            }
        }

        const auto now = Clock::now();
        const float dt = std::min(kMaxFrameTime, static_cast<float>(seconds(now - last)));
        last = now;
        const auto tickStart = Clock::now();
        session.step(dt);
        const auto tickEnd = Clock::now();
        if (session.standIn().quitRequested())
            running = false;

        auto* compositor = dynamic_cast<engine::Compositor*>(director->getPainter());
        if (compositor && compositor->frameBuffer()) {
            pixman_image_t* fb = compositor->frameBuffer();
            window.presentFrameBuffer(pixman_image_get_data(fb), pixman_image_get_width(fb),
                                      pixman_image_get_height(fb), pixman_image_get_stride(fb));
        } else {
            window.present(director->getLastFrame());
        }
        const auto frameEnd = Clock::now();

        const double interval = seconds(frameStart - prevFrameStart);
        prevFrameStart = frameStart;
        if (o.frameStats && seconds(frameStart - start) >= 1.0) {
            if (!statsStart) {
                statsStart = frameStart;
                statsFrames = director->getFrameCount();
            }
            intervals.push_back(interval);
            work.push_back(seconds(frameEnd - frameStart));
            ticks.push_back(seconds(tickEnd - tickStart));
        }
        if (o.quitAfter && seconds(frameEnd - start) >= *o.quitAfter)
            running = false;

        // 60 frames a second; a late frame starts the next one at once instead of catching up.
        nextFrame += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(background ? 0.1 : kFrameSeconds));
        if (nextFrame < Clock::now())
            nextFrame = Clock::now();
        std::this_thread::sleep_until(nextFrame);
    }

    if (o.frameStats) {
        const double total = statsStart ? seconds(Clock::now() - *statsStart) : 0;
        const unsigned long long frames = statsStart ? director->getFrameCount() - statsFrames : 0;
        out << "frame-stats: size " << director->getFrameSize().width << "x"
            << director->getFrameSize().height << ", " << frames << " game frames in " << total
            << " s after the first second ("
            << (frames ? total * 1000 / static_cast<double>(frames) : 0) << " ms a frame)\n"
            << "frame-stats: frame time median " << median(intervals) * 1000
            << " ms; work per frame median " << median(work) * 1000 << " ms (tick with compositing "
            << median(ticks) * 1000 << " ms)\n";
    }
    return 0;
}

}  // namespace lumo::host
