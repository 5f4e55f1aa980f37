#include "engine/storage/sqlite/SideFiles.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::sqlite {
namespace fs = std::filesystem;
namespace {

// `base` + `what` + the time, and "-2", "-3", ... when that or its log's name is taken.
std::string stampedName(const std::string& base, const char* what) {
    std::error_code ec;
    const std::string stamp = std::string(what) + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string dest = base + stamp;
    for (int n = 2; fs::exists(dest, ec) || fs::exists(logOf(dest), ec); ++n)
        dest = base + stamp + "-" + std::to_string(n);
    return dest;
}

}  // namespace

std::string logOf(const std::string& file) {
    return file + "-wal";
}

std::string moveAsideWithLog(const std::string& file) {
    std::error_code ec;
    const std::string dest = stampedName(file, ".damaged-");
    fs::rename(file, dest, ec);
    if (ec)
        return {};
    // The write-ahead log belongs to the damaged file: it goes with it, so the new file
    // never replays it. The shared-memory index is rebuilt from nothing.
    if (fs::exists(logOf(file), ec))
        fs::rename(logOf(file), logOf(dest), ec);
    fs::remove(file + "-shm", ec);
    return dest;
}

std::string keepDamagedLog(const std::string& file, const std::string& bytes) {
    const std::string dest = stampedName(logOf(file), ".damaged-");
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::error_code ec;
        fs::remove(dest, ec);
        return {};
    }
    return dest;
}

std::string moveOrphanLog(const std::string& file) {
    std::error_code ec;
    const std::string dest = logOf(stampedName(file, ".orphan-"));
    fs::rename(logOf(file), dest, ec);
    return dest;
}

}  // namespace engine::sqlite
