#pragma once
// Asset files that could not be decoded, remembered by their resolved path with the reason,
// so that each damaged file is read and decoded once per process however often the game
// asks for it (a broken font page or layout is otherwise opened again on every screen).
// A later request for the file reports the same miss again at once, so a strict run still
// fails and the window still leaves the thing out.
//
// A name that is not found at all is not remembered here: the file may appear later.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class FailedAssets {
public:
    // True when `path` failed before; the miss is then reported again under `file` (the
    // name the caller used).
    bool recall(const std::string& path, std::string_view file) const;
    // Remembers that `path` could not be decoded and why (the caller reports the miss).
    void remember(const std::string& path, std::string why);
    void clear() { failed_.clear(); }
    [[nodiscard]] size_t size() const { return failed_.size(); }

private:
    std::unordered_map<std::string, std::string> failed_;
};

}  // namespace engine
