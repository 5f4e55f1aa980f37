#pragma once
// Loads UI layouts (the ".csb" files) and fits them to the window with an ALIGNTYPE and a
// SCALETYPE; and finds the named nodes screens look up in them.
//
// Missing files and nodes are packaging errors. They do not crash: the loaders and
// findNode report them (engine::reportMissingAsset: one log line naming the file and the
// node, and a failure in strict mode) and return null, and callers leave out what needed
// it. The package verifier catches them before a run.

#include <string>
#include <string_view>

#include "app/LumoBaseView.h"

namespace engine {
class Node;
class LayoutTimelineAction;
}  // namespace engine

namespace lumo {

class LumoReaderManager {
public:
    // The layout, scaled and placed on the 768 x 1024 design frame; not added anywhere.
    static engine::Node* getNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                           SCALETYPE scale);
    static engine::Node* getNodeFromStudio(const std::string& file, int align, int scale) {
        return getNodeFromStudio(file, static_cast<ALIGNTYPE>(align),
                                 static_cast<SCALETYPE>(scale));
    }
    // The same on the 680-wide frame (pop-up panels, mini-games).
    static engine::Node* getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                   SCALETYPE scale);
    // The layout playing its own timeline from frame 0; played once, the node then removes
    // itself from its parent.
    static engine::Node* getActionNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                 SCALETYPE scale, bool loop);
    // The file's timeline, ready to run on a node loaded from the same file.
    static engine::LayoutTimelineAction* getActionFromStudio(const std::string& file, bool loop);

    // The node at `path` below `root`: names separated by '/', each found at any depth
    // below the previous one (depth first, in draw order). Null when there is none, reported
    // as a miss of `file` and the path; null without a report for a null root (its layout
    // was reported missing already).
    static engine::Node* findNode(engine::Node* root, std::string_view path, std::string_view file);

    // Scale and place a loaded node as the loaders do (design width 768 or 680).
    static void fit(engine::Node* node, ALIGNTYPE align, SCALETYPE scale, float designWidth);
};

}  // namespace lumo
