#pragma once
// Turns layout descriptions into node trees, and loads layout files with their timelines.
//
// Files are read once and kept by resolved path until the director's purge.

#include <memory>
#include <string>

#include "engine/layout/LayoutDescription.h"

namespace engine {

class Node;
class LayoutTimelineAction;

class LayoutBuilder {
public:
    // The node tree of a description (autoreleased). A picture, font or particle file that
    // cannot be loaded leaves that node empty, with one log line naming the layout file,
    // the node's place in it and the asset.
    [[nodiscard]] static Node* build(const LayoutDescription& layout);

    // Reads (or takes from the cache) and builds a layout file. Null, with the reader's
    // message in `error` and the log, when the file is missing or malformed.
    [[nodiscard]] static Node* load(const std::string& file, std::string* error = nullptr);
    // The description of a file, read once; a file that cannot be read is tried once and
    // then reported again at once on every later call.
    [[nodiscard]] static std::shared_ptr<const LayoutDescription> description(
        const std::string& file, std::string* error = nullptr);
    // The file's timeline as an action to run on the tree loaded from the same file; null
    // when the file cannot be read. A file without a timeline gives an action of length 0.
    [[nodiscard]] static LayoutTimelineAction* loadTimeline(const std::string& file,
                                                            int startFrame = 0, bool loop = false);

    static void purgeCache();
};

}  // namespace engine
