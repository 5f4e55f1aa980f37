#pragma once
// What a spa screen is made of, as data: the character (the room, the layout of named
// picture layers, the eyes, the layers parked invisible at the start, the containers of drop
// spots and blemishes) and the tray (layout, pages, the face canvas and the canvases it
// resets, the state each page puts the character into, the trophy and map step of the
// step's end). The girl's and the prince's spa screens are two such tables (SpaKits.cpp) on
// the same scene and tray classes (SpaView, SpaToolView); each adds only what is its own.

#include <span>
#include <string_view>

namespace lumo {

struct SpaCharacter {
    std::string_view bgSkeleton, bgAtlas;  // the room's animation
    std::string_view layout;               // the character's layers
    std::string_view eyelids, eyes;        // "yanpi", "yanjing" (optional)
    // Hidden at the start (the prince's pained face).
    std::span<const std::string_view> hidden;
    // Parked at opacity 1 at the start: invisible, yet found by the tools.
    std::span<const std::string_view> parked;
    // Containers whose every drop spot starts parked.
    std::span<const std::string_view> drops;
    // The blemishes: container (also the spots' name), pus (squashed at the start), marks.
    std::string_view blemishes, pus, marks;
};

// What a page puts one layer into; -1 (or empty): left as it is.
struct SpaLayerState {
    std::string_view layer;
    int opacity = -1;  // its running fades stop first
    int visible = -1;
    std::string_view texture = {};
    bool dry = false;  // a drop container: every spot back to invisible, no drops falling
};

// The state of pages first..last.
struct SpaPageState {
    int first, last;
    std::span<const SpaLayerState> layers;
};

struct SpaTray {
    std::string_view layout;
    int pages;
    std::string_view faceCanvas;  // the face's paintable layer
    std::string_view faceClean;   // its clean picture
    // Canvases reset on every page change and when the screen is left.
    std::span<const std::string_view> canvases;
    std::string_view faceDrops;  // dried on every page change
    // The shower heads: the copy, its tilt at lift, the spray on it and the water sound.
    std::string_view showerCopy;
    float showerTilt;
    std::string_view showerParticles, showerSound;
    // Wetting: the drop spots that drip, and the falling drop's picture.
    std::string_view drippingSpot, fallingDrop;
    std::string_view rubSound;  // rubbing on the face
    std::span<const SpaPageState> pageStates;
    int trophy;               // opened at the step's end
    int nextMapStep;          // opened at the step's end; 0: none
    float stepEndDelay;       // seconds from the end to the balloons and the next button
    bool hintGoesAtRelease;   // every release takes the hint hand away
};

extern const SpaCharacter kGirlSpa;
extern const SpaTray kGirlSpaTray;
extern const SpaCharacter kPrinceSpa;
extern const SpaTray kPrinceSpaTray;

}  // namespace lumo
