#include "host/headless/RunFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace lumo::host {
namespace fs = std::filesystem;
namespace {

constexpr const char* kPrefix = "lumo-salon-";
constexpr const char* kOwnerFile = "owner";

// The start time of a process in clock ticks since boot (field 22 of /proc/PID/stat), or
// an empty string when it is gone.
std::string startTime(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses: the fields follow its last ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22)
            return field;
    }
    return {};
}

bool ownerAlive(const fs::path& folder) {
    std::ifstream in(folder / kOwnerFile);
    long pid = 0;
    std::string started;
    if (!(in >> pid >> started) || pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    // The same number may belong to a later process by now.
    return started == "-" || startTime(pid) == started;
}

bool isRunFolderName(const std::string& name) {
    const std::string prefix = kPrefix;
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

int removeStaleRunFolders(const fs::path& parent) {
    std::error_code ec;
    int removed = 0;
    fs::directory_iterator it(parent, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path folder = it->path();
        struct stat st {};
        if (!isRunFolderName(folder.filename().string()) || ::lstat(folder.c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        std::error_code fe;
        if (fs::exists(folder / kOwnerFile, fe)) {
            if (ownerAlive(folder))
                continue;
        } else {
            // A folder of an older game, or one this instant being made: only when old.
            const auto age = std::chrono::system_clock::now().time_since_epoch() -
                             std::chrono::seconds(st.st_mtime);
            if (age < std::chrono::hours(24))
                continue;
        }
        if (fs::remove_all(folder, fe) > 0 && !fe)
            ++removed;
    }
    return removed;
}

RunFolder::RunFolder(const fs::path& parent) {
    removeStaleRunFolders(parent);
    std::string pattern = (parent / (std::string(kPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return;
    path_ = pattern;
    const std::string started = startTime(::getpid());
    std::ofstream(path_ / kOwnerFile) << ::getpid() << " " << (started.empty() ? "-" : started)
                                      << "\n";
}

RunFolder::~RunFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace lumo::host
