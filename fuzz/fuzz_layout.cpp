// Fuzzes the layout reader. Embedded layouts resolve to a fixed small file or to the input
// itself, so that embedding, cycles and nesting are reached too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto loader = [&text](const std::string& name) -> std::optional<std::string> {
        if (name == "self.csb")
            return text;
        if (name == "panel.csb")
            return std::string(R"({"format":"lumo-layout","version":1,"root":{"type":"node"}})");
        return std::nullopt;
    };
    std::string error;
    auto d = engine::LayoutReader::parse(text, "fuzz.csb", &error, loader);
    if (d) {
        // Walk the result the way the builder and the timeline do.
        size_t count = 0;
        std::vector<const engine::LayoutNodeDesc*> stack{&d->root};
        while (!stack.empty()) {
            const auto* n = stack.back();
            stack.pop_back();
            ++count;
            for (const auto& c : engine::layoutChildrenInDrawOrder(*n))
                stack.push_back(c.desc);
        }
        (void)count;
    }
    return 0;
}
