#include "host/headless/DemoScript.h"

#include <system_error>

#include "host/common/Paths.h"

#ifndef LUMO_INSTALL_PLAY_DIR
#define LUMO_INSTALL_PLAY_DIR "/usr/local/share/lumo-salon/play"
#endif

namespace lumo::host {
namespace fs = std::filesystem;

std::vector<fs::path> demoScriptCandidates() {
    std::vector<fs::path> out;
    if (const fs::path dir = executableDir(); !dir.empty()) {
        out.push_back((dir / ".." / "play" / kDemoScriptName).lexically_normal());
        // An installed tree moved elsewhere as a whole: bin/ beside share/.
        const fs::path moved = dir / ".." / "share" / kAppDirName / "play" / kDemoScriptName;
        out.push_back(moved.lexically_normal());
    }
    out.push_back(fs::path(LUMO_INSTALL_PLAY_DIR) / kDemoScriptName);
    return out;
}

fs::path findDemoScript() {
    for (const fs::path& p : demoScriptCandidates()) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p;
    }
    return {};
}

}  // namespace lumo::host
