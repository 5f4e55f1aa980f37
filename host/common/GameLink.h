#pragma once
// The host's view of the game: the application delegate's three calls, the two rewarded-
// video notifications and the read-only probes play scripts use. The hosts talk to the game
// only through this, so tests can run the hosts on a small scene of their own.

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace lumo::host {

class GameLink {
public:
    virtual ~GameLink() = default;

    // Builds the scene and shows the first screen; false when the game could not start.
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Developer start: straight to screen `screen` (a value of the screen table) with a
    // change that is not animated, the screen's arrival calls included.
    virtual void goToScreen(int screen) { (void)screen; }

    // Thread-safe; the game handles them on the main thread at the start of the next frame.
    virtual void notifyVideoReady() = 0;
    virtual void notifyVideoClosed() = 0;

    // nullopt while there is no game state.
    [[nodiscard]] virtual std::optional<int> currentScene() = 0;
    [[nodiscard]] virtual std::optional<int> coins() = 0;
    [[nodiscard]] virtual std::optional<std::string> data(std::string_view property) = 0;

    // The colour, depth and stencil bits the game asks of a GL context.
    struct GLBits {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    [[nodiscard]] virtual GLBits glBits() const { return {}; }

    // Whether a key of the settings store belongs to the game's stored progress: what may
    // be salvaged from a damaged settings file.
    [[nodiscard]] virtual bool isStoredKey(std::string_view) const { return true; }

    // The screen gallery: every screen, dialog, panel and mini-game the game's view table
    // holds now, named by what it shows ("screen-03-map", "view-MiniGame-2"), in order.
    [[nodiscard]] virtual std::vector<std::string> galleryItems() { return {}; }
    // Shows one of them in its start state (a screen is switched to; any other view is
    // built over the map; a dialog or panel is opened the way a player opens it); false
    // when it builds nothing. hideGalleryItem takes it away.
    virtual bool showGalleryItem(const std::string& item) { (void)item; return false; }
    // Game time from showing the item to its picture: its opening animations played out.
    [[nodiscard]] virtual float gallerySettleSeconds(const std::string& item) {
        (void)item;
        return kGallerySettleSeconds;
    }
    // Past the trays' entrances, and between the characters' blinks (the prince's eyes shut
    // from 1.5 to 1.6 s, the girl's from 1.8 s), so every picture shows them awake.
    static constexpr float kGallerySettleSeconds = 1.7f;
    virtual void hideGalleryItem() {}
    // The run is over (its scene already dropped): the game's process-wide state goes back
    // to a fresh launch, so the next run in the same process starts as a new game would.
    virtual void shutdown() {}
};

// One line of the game's screen table: its value and name ("3 map").
struct ScreenEntry {
    int value = 0;
    std::string name;
};
// The game's screen table, by value (empty without a game): what --list-screens prints and
// --screen takes.
[[nodiscard]] std::vector<ScreenEntry> gameScreens();

// The game this binary was built with. When the build has no game library, an empty scene
// stands in (every probe answers "no game state").
std::unique_ptr<GameLink> makeGameLink();

// Whether makeGameLink() gives the real game.
[[nodiscard]] bool hasGame();

}  // namespace lumo::host
