#pragma once
// What the settings-store tests and the damage run share: reading and writing a file's bytes,
// patching bytes in place, emptying a folder, and the warnings the store logs.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace lumo::storetest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Writes `bytes` over the file's bytes from `at` on.
inline void patch(const fs::path& file, size_t at, const std::string& bytes) {
    std::string b = readFile(file);
    b.replace(at, bytes.size(), bytes);
    writeFile(file, b);
}

// Empties the folder (made when missing).
inline void freshFolder(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// Collects the warnings and errors logged while it lives, then puts the previous sink back.
class Warnings {
public:
    Warnings()
        : old_(engine::setLogSink(
              [this](engine::LogLevel level, std::string_view, std::string_view message) {
                  if (level >= engine::LogLevel::Warn)
                      lines_.emplace_back(message);
              })) {}
    ~Warnings() { engine::setLogSink(std::move(old_)); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;

    [[nodiscard]] std::vector<std::string>& lines() { return lines_; }

private:
    std::vector<std::string> lines_;
    engine::LogSink old_;
};

}  // namespace lumo::storetest
