// The link check of app/: the one call app/ makes upwards by name is the game's
// registration (app/GameViews.h), which game/ defines. Linked without game/, app/ and
// every folder above it get this stand-in.
#include "app/GameViews.h"

namespace lumo {
void installGameViews() {}
}  // namespace lumo
