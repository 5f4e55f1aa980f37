#pragma once
// The layout check: reads scene dumps (host/common/SceneDump) of the gallery's pictures and
// finds what a child would meet at that window size:
//   off-window    a tappable node's drawn box is not wholly inside the window
//   overlap       two tappable nodes of the same layer overlap
//   text-clipped  a label's drawn text is not inside its box or the window
//   too-small     a tappable node is drawn smaller than 80 x 80 design units (its hit area,
//                 where the touch code takes more than the picture)
// Design units are window pixels divided by the scale at which the 768 x 1024 design frame
// fits the window (the smaller of W / 768 and H / 1024), so a small window of a shape gives
// the figures of every larger window of that shape.
//
// What is tappable, and what is meant, comes from a rules file, one rule a line, '#' starts a
// comment:
//   tap type TYPE             every node of that type (e.g. MenuItemImage)
//   tap name GLOB             every node with a matching name ('*' matches any run)
//   tap child GLOB            every child of a node with a matching name
//   tap in PARENT GLOB        nodes matching GLOB below a node named PARENT
// A tappable below a node with a drawing clip (clip= in the dump) that is not wholly inside
// it is on its way in or out (a tray page sliding, a list cell at the fold) and is checked
// only for its size and against the other controls of its own page.
//   clip GLOB                 paged or scrolled content: tappables below a matching node that
//                             lie wholly outside the window, or wholly outside that node's
//                             box when it has one, are not shown
//   hit GLOB W H REASON       the touch code takes at least W x H design units there
//   overlap PICTURE A B REASON  an overlap the game means (PICTURE and names are globs)
//   skip PICTURE GLOB REASON  the node is not a child's control in that picture
//   modal GLOB                a node (by type or name) that takes every touch while it
//                             shows, like a pause panel: the controls drawn before it in its
//                             layer are not counted as overlapping the ones in it

#include <iosfwd>
#include <string>
#include <vector>

namespace lumo::layoutcheck {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top left
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
};

struct DumpNode {
    std::string type, name;
    int tag = -1;
    int depth = 0;
    bool visible = true;
    int opacity = 255;
    Box world;
    bool hasText = false;
    Box text;
    bool hasClip = false;
    Box clip;  // what the node and its subtree draw is cut to this
    int parent = -1;  // index in the dump, -1 for the root
};

struct Dump {
    float width = 0, height = 0;
    std::vector<DumpNode> nodes;
};

// Reads a dump; false with a message naming the line when it is not one.
bool parseDump(const std::string& text, Dump& out, std::string& error);

struct Rules {
    struct Tap {
        enum class Kind { Type, Name, Child, In } kind;
        std::string a, b;
    };
    struct Hit {
        std::string glob;
        float w, h;
    };
    struct Overlap {
        std::string picture, a, b;
    };
    struct Skip {
        std::string picture, glob;
    };
    std::vector<Tap> taps;
    std::vector<std::string> clips;
    std::vector<Hit> hits;
    std::vector<Overlap> overlaps;
    std::vector<Skip> skips;
    std::vector<std::string> modals;
};

bool parseRules(const std::string& text, Rules& out, std::string& error);

bool globMatch(const std::string& glob, const std::string& text);

struct Finding {
    std::string picture, node, rule, detail;
};

// `checked`, when given, gets the path of every control checked (in view or on another page).
std::vector<Finding> checkDump(const std::string& picture, const Dump& dump, const Rules& rules,
                               std::vector<std::string>* checked = nullptr);

}  // namespace lumo::layoutcheck
