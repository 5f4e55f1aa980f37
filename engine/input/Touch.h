#pragma once
// One finger on the screen. Locations are window pixels, origin bottom left, y up.

#include "engine/core/Geometry.h"

namespace engine {

class Touch {
public:
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    [[nodiscard]] Vec2 getDelta() const { return location_ - previous_; }
    [[nodiscard]] int getId() const { return id_; }

    void begin(Vec2 at, int id = 0) {
        id_ = id;
        start_ = previous_ = location_ = at;
    }
    void moveTo(Vec2 at) {
        previous_ = location_;
        location_ = at;
    }

private:
    Vec2 location_, previous_, start_;
    int id_ = 0;
};

// What a listener is handed along with the touch or key.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    [[nodiscard]] Type getType() const { return type_; }

private:
    Type type_;
};

// Key codes of the keys the engine passes on.
enum class KeyCode : int {
    None = 0,
    Back = 6,  // the Android back key; Esc on the desktop
    Enter = 35,
    Space = 59,
    F11 = 57,
};

}  // namespace engine
