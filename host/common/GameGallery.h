#pragma once
// The gallery's pictures of what a player meets beyond the view table: the store's dialogs,
// the step gate, the settings panel open, the coin games' pause and game-over panels. Each
// is opened on a fresh game the way a player gets there, through the game's own controls
// and managers (a locked item touched, the buy button pressed, the settings button tapped).

#include <string>
#include <vector>

namespace lumo::host {

struct GameGalleryState {
    std::string name;            // the picture's name: what it shows ("dialog-buy-confirm")
    float settleSeconds = 1.5f;  // game time from opening to the picture
};

// Every state, in gallery order.
const std::vector<GameGalleryState>& gameGalleryStates();

// Opens the state on the running game; false when the game has nothing to open it with (a
// screen or button missing), so the gallery reports it instead of a wrong picture.
bool openGameGalleryState(const std::string& name);

}  // namespace lumo::host
