/*
 * Parses a layout with the engine's reader, then walks the node tree and tests the file names it
 * holds. A fault of the format ends the check with the reader's one message; otherwise
 * PackageCheck adds a line for each bad name to the same list. The package is seen only through
 * the callbacks of the context, so the code here opens no files itself.
 */
#include "tools/assetgen/LayoutCheck.h"

#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"

namespace assetgen {

namespace {

// Looks at the text alone, so a name like "a..b.png" is refused as well.
bool leavesThePackage(const std::string& file) {
    return file.find("..") != std::string::npos || file.front() == '/';
}

class PackageCheck {
public:
    PackageCheck(const std::string& name, const LayoutCheckContext& ctx,
                 std::vector<std::string>& out)
        : name_(name), ctx_(ctx), out_(out) {}

    // The node's own files and those of its children; an embedded layout's nodes are
    // checked with that layout.
    void node(const engine::LayoutNodeDesc& n) {
        if (!n.file.empty())
            file(n.file, n.pointer + "/file");
        for (size_t i = 0; i < n.frames.file.size(); ++i)
            file(n.frames.file[i].value,
                 n.pointer + "/frames/file/" + std::to_string(i) + "/value");
        for (const auto& c : n.children)
            node(c);
    }

private:
    // The outside test comes first, so such a name gets one message and is never looked up.
    // Without a fileExists callback it is the only test made.
    void file(const std::string& f, const std::string& at) {
        if (leavesThePackage(f))
            out_.push_back(name_ + ": " + at + ": \"" + f + "\" leaves the package");
        else if (ctx_.fileExists && !ctx_.fileExists(f))
            out_.push_back(name_ + ": " + at + ": \"" + f + "\" is not in the package");
    }

    // References, not copies: name, context and list must outlive the object. checkLayout uses it
    // as a temporary within one statement.
    const std::string& name_;
    const LayoutCheckContext& ctx_;
    std::vector<std::string>& out_;
};

}  // namespace

std::vector<std::string> checkLayout(const std::string& name, std::string_view text,
                                     const LayoutCheckContext& context) {
    std::vector<std::string> out;
    // Embedded layouts come from the package only, never from outside it.
    auto loader = [&](const std::string& file) -> std::optional<std::string> {
        // The empty test must stay in front, because leavesThePackage reads the first character.
        if (file.empty() || leavesThePackage(file) || !context.layoutText)
            return std::nullopt;
        return context.layoutText(file);
    };
    std::string error;
    std::shared_ptr<const engine::LayoutDescription> layout;
    {
        engine::QuietLog quiet;
        layout = engine::LayoutReader::parse(text, name, &error, loader);
    }
    if (!layout) {
        out.push_back(error);
        return out;
    }
    PackageCheck(name, context, out).node(layout->root);
    return out;
}

}  // namespace assetgen
