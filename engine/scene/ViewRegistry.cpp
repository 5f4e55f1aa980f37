/*
 * Holds the shared table of named factories and logs calls whose arguments do not fit.
 */
#include "engine/scene/ViewRegistry.h"

#include "engine/core/Log.h"

namespace engine {

std::map<std::string, std::any, std::less<>>& ViewRegistry::table() {
    // Built on first use, so static initialisers may already use it.
    static std::map<std::string, std::any, std::less<>> factories;
    return factories;
}

void ViewRegistry::wrongArguments(std::string_view name) {
    logError("views", "the factory of \"" + std::string(name) +
                          "\" takes other arguments than the name declares; nothing built");
}

}  // namespace engine
