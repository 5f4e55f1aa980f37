#pragma once
// Reads layout files (docs/layout-format.md) into LayoutDescription trees. Strict: any
// problem gives no description and one message "<file>: <JSON pointer>: <what>".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/LayoutDescription.h"

namespace engine {

class LayoutReader {
public:
    // Fetches the text of an embedded layout file by its name; nullopt when unreadable.
    using FileLoader = std::function<std::optional<std::string>(const std::string& name)>;

    // Parses `text` as the content of `fileName`. Embedded layouts are fetched through
    // `loader` (the engine's search paths when empty). On failure returns null and, when
    // `error` is given, writes the message there (and to the log).
    [[nodiscard]] static std::shared_ptr<const LayoutDescription> parse(
        std::string_view text, const std::string& fileName, std::string* error = nullptr,
        const FileLoader& loader = {});

    // Reads the file through the engine's search paths.
    [[nodiscard]] static std::shared_ptr<const LayoutDescription> readFile(
        const std::string& fileName, std::string* error = nullptr);

    // Nodes may nest this deep (counting the root as 1); deeper files are rejected so that
    // a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;
    // Embedded layouts may nest this deep.
    static constexpr int kMaxEmbedDepth = 16;
};

}  // namespace engine
