/*
 * Reads a text dump of a drawn scene and a text of rules, then reports layout problems: text
 * outside its box or the window, and tappable nodes that run off the window, are too small or lie
 * on one another. parseDump turns the indented lines into a flat list of nodes whose parent is an
 * index into that list, and parseRules turns the rule lines into lists of globs. checkDump hands
 * both to a Checker, which sorts the nodes into groups first and compares pairs afterwards. Boxes
 * stay in window pixels; sizes become design units only for the minimum size test.
 */
#include "tools/layoutcheck/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace lumo::layoutcheck {
namespace {

// Smallest side of a tappable node, in units of the 768 x 1024 design rather than window pixels.
// With the slack taken off, a side fails below 79.
constexpr float kMinUnits = 80;
// Figures in the dump have two decimals; a unit of slack keeps rounding from failing a
// layout that fits exactly.
constexpr float kSlackUnits = 1;

// (x,y,WxH); "0x0" must not read as a hexadecimal number, so the separators go first.
bool readBox(const std::string& line, const std::string& key, Box& out) {
    // The leading space keeps a key from matching the tail of a longer one.
    const size_t at = line.find(" " + key + "=(");
    if (at == std::string::npos)
        return false;
    // The 3 steps over the space, "=" and "(". From " world=(10,20 30x40)" the inner text becomes
    // "10 20 30 40" for sscanf.
    const size_t from = at + key.size() + 3;
    const size_t to = line.find(')', from);
    if (to == std::string::npos)
        return false;
    std::string inner = line.substr(from, to - from);
    for (char& c : inner) {
        if (c == ',' || c == 'x')
            c = ' ';
    }
    // Fewer than four numbers counts as no box, although the fields read up to then have been
    // written to `out`.
    return std::sscanf(inner.c_str(), "%f %f %f %f", &out.x, &out.y, &out.w, &out.h) == 4;
}

bool readInt(const std::string& line, const std::string& key, int& out) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return false;
    // The 2 steps over the space and "="; %d also takes a minus sign, as in "tag=-1".
    return std::sscanf(line.c_str() + at + key.size() + 2, "%d", &out) == 1;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        // "#" opens a comment only at the start of a word, so "panel#5" stays whole. A line with
        // nothing but a comment gives an empty list.
        if (w[0] == '#')
            break;
        out.push_back(w);
    }
    return out;
}

// True when the boxes share more than `slack` on both axes. With slack 0, boxes that merely touch
// do not intersect; with slack 1, a box ending at x = 100 does not hit one starting at 99.5.
bool intersects(const Box& a, const Box& b, float slack) {
    return a.x + a.w > b.x + slack && b.x + b.w > a.x + slack && a.y + a.h > b.y + slack &&
           b.y + b.h > a.y + slack;
}

// Here slack is lenient the other way: `in` may stick out of `outer` by up to `slack` on each
// side.
bool inside(const Box& in, const Box& outer, float slack) {
    return in.x >= outer.x - slack && in.y >= outer.y - slack &&
           in.x + in.w <= outer.x + outer.w + slack && in.y + in.h <= outer.y + outer.h + slack;
}

// `f` must hold exactly two floating-point conversions, since both values are passed as doubles.
std::string fmt(const char* f, float a, float b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

std::string boxText(const Box& b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f px)", b.x, b.y, b.w, b.h);
    return buf;
}

// Runs the checks of one picture. It keeps references to its arguments, so they must outlive it,
// and run() moves the findings out, so an instance serves for one run.
class Checker {
public:
    Checker(const std::string& picture, const Dump& dump, const Rules& rules,
            std::vector<std::string>* checked)
        : picture_(picture), dump_(dump), rules_(rules), checked_(checked) {
        // The smaller ratio is the scale at which the whole design fits the window: 1080 x 1920
        // gives min(1.406, 1.875) = 1.406 pixels per unit.
        scale_ = std::min(dump.width / 768.0f, dump.height / 1024.0f);
        // units() divides by the scale, so a dump without a usable window size falls back to 1.
        if (scale_ <= 0)
            scale_ = 1;
        window_ = Box{0, 0, dump.width, dump.height};
    }

    std::vector<Finding> run() {
        std::vector<int> taps, elsewhere;
        for (size_t i = 0; i < dump_.nodes.size(); ++i) {
            const int n = static_cast<int>(i);
            if (!shown(n))
                continue;
            const DumpNode& node = dump_.nodes[i];
            // Text is checked ahead of the tap filters, so it needs no tap rule and a skip rule
            // does not silence it.
            if (node.hasText)
                checkText(n);
            if (node.world.empty() || !isTappable(n) || skipped(n))
                continue;
            // The optional list gets the path of each node that reaches the tap checks, with or
            // without a finding, so a caller can see what the rules covered.
            if (checked_)
                checked_->push_back(path(n));
            // Nodes out of view skip the off-window test, which they would fail just for being
            // scrolled away.
            if (onAnotherPage(n)) {
                checkSize(n);  // its size is the same on every page
                elsewhere.push_back(n);
            } else {
                taps.push_back(n);
            }
        }
        for (int n : taps)
            checkTap(n);
        // Each pair is compared once. Both lists are in dump order, so the first node of a pair
        // has the lower index.
        for (size_t i = 0; i < taps.size(); ++i) {
            for (size_t j = i + 1; j < taps.size(); ++j)
                checkOverlap(taps[i], taps[j]);
        }
        // Tools of one page lie the same way to each other wherever the page is.
        for (size_t i = 0; i < elsewhere.size(); ++i) {
            for (size_t j = i + 1; j < elsewhere.size(); ++j) {
                if (at(elsewhere[i]).parent == at(elsewhere[j]).parent)
                    checkOverlap(elsewhere[i], elsewhere[j]);
            }
        }
        return std::move(findings_);
    }

private:
    const DumpNode& at(int n) const { return dump_.nodes[static_cast<size_t>(n)]; }

    bool shown(int n) const {
        if (at(n).opacity == 0)
            return false;
        // A hidden or fully transparent ancestor hides the node too, whatever the node's own flags
        // say.
        for (int a = n; a >= 0; a = at(a).parent) {
            if (!at(a).visible || at(a).opacity == 0)
                return false;
        }
        return true;
    }

    bool hasAncestorNamed(int n, const std::string& glob) const {
        for (int a = at(n).parent; a >= 0; a = at(a).parent) {
            if (globMatch(glob, at(a).name))
                return true;
        }
        return false;
    }

    // One matching rule is enough. Type is compared exactly while names go through globs; Child
    // looks at the direct parent only, In at ancestors of any depth.
    bool isTappable(int n) const {
        const DumpNode& node = at(n);
        for (const Rules::Tap& t : rules_.taps) {
            switch (t.kind) {
                case Rules::Tap::Kind::Type:
                    if (node.type == t.a)
                        return true;
                    break;
                case Rules::Tap::Kind::Name:
                    if (globMatch(t.a, node.name))
                        return true;
                    break;
                case Rules::Tap::Kind::Child:
                    // The root has parent -1, which must not reach at().
                    if (node.parent >= 0 && globMatch(t.a, at(node.parent).name))
                        return true;
                    break;
                case Rules::Tap::Kind::In:
                    if (globMatch(t.b, node.name) && hasAncestorNamed(n, t.a))
                        return true;
                    break;
            }
        }
        return false;
    }

    // Both globs must match, the first against the picture's name and the second against the
    // node's own name, not its path.
    bool skipped(int n) const {
        for (const Rules::Skip& s : rules_.skips) {
            if (globMatch(s.picture, picture_) && globMatch(s.glob, at(n).name))
                return true;
        }
        return false;
    }

    // Content of a pager or a scrolled list that is not in view now.
    bool onAnotherPage(int n) const {
        const Box& box = at(n).world;
        // Two tests with different strictness: a clip box recorded in the dump counts as soon as
        // the node is not wholly inside it, while an ancestor named by a clip rule counts only
        // when the node is wholly outside the window or that ancestor's box.
        for (int a = at(n).parent; a >= 0; a = at(a).parent) {
            if (at(a).hasClip && !inside(box, at(a).clip, kSlackUnits * scale_))
                return true;
            for (const std::string& glob : rules_.clips) {
                if (!globMatch(glob, at(a).name))
                    continue;
                if (!intersects(box, window_, 0))
                    return true;
                // An ancestor with an empty box says nothing about what is in view, so only the
                // window test applies to it.
                if (!at(a).world.empty() && !intersects(box, at(a).world, 0))
                    return true;
            }
        }
        return false;
    }

    float units(float px) const { return px / scale_; }

    // Names the node for messages, from depth 2 down, leaving out the root and the layer. An
    // unnamed node shows its type, and a tag other than -1 is appended: "panel#5/Button".
    std::string path(int n) const {
        std::vector<std::string> parts;
        for (int a = n; a >= 0 && at(a).depth >= 2; a = at(a).parent) {
            const DumpNode& node = at(a);
            std::string part = node.name.empty() ? node.type : node.name;
            if (node.tag != -1)
                part += "#" + std::to_string(node.tag);
            parts.push_back(part);
        }
        std::string out;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!out.empty())
                out += '/';
            out += *it;
        }
        return out;
    }

    // Climbs to the ancestor at depth 1. A node already at depth 0 or 1 is returned as it is.
    int layerOf(int n) const {
        int a = n;
        while (a >= 0 && at(a).depth > 1)
            a = at(a).parent;
        return a;
    }

    bool isAncestor(int a, int n) const {
        for (int p = at(n).parent; p >= 0; p = at(p).parent) {
            if (p == a)
                return true;
        }
        return false;
    }

    void add(int n, const char* rule, const std::string& detail) {
        findings_.push_back({picture_, path(n), rule, detail});
    }

    void checkText(int n) {
        const DumpNode& node = at(n);
        const float slack = kSlackUnits * scale_;
        // The window test runs only if the text fits its box, so a node gets at most one text
        // finding.
        if (!inside(node.text, node.world, slack)) {
            add(n, "text-clipped",
                "text " + boxText(node.text) + " is larger than its box " + boxText(node.world));
        } else if (!inside(node.text, window_, slack)) {
            add(n, "text-clipped", "text " + boxText(node.text) + " runs off the window");
        }
    }

    void checkTap(int n) {
        const DumpNode& node = at(n);
        const float slack = kSlackUnits * scale_;
        if (!inside(node.world, window_, slack)) {
            add(n, "off-window",
                "drawn at " + boxText(node.world) + fmt(" in a %.0fx%.0f window", dump_.width,
                                                        dump_.height));
        }
        checkSize(n);
    }

    void checkSize(int n) {
        const DumpNode& node = at(n);
        float w = units(node.world.w), h = units(node.world.h);
        // Hit rules can only enlarge the size, axis by axis: a 60 x 90 node with a hit of 100 x 80
        // counts as 100 x 90. The drawn box used by the overlap test stays unchanged.
        for (const Rules::Hit& hit : rules_.hits) {
            if (globMatch(hit.glob, node.name)) {
                w = std::max(w, hit.w);
                h = std::max(h, hit.h);
            }
        }
        // Example: in a 1536 x 2048 window the scale is 2, so a node 150 pixels wide is 75 units
        // and is reported.
        if (w < kMinUnits - kSlackUnits || h < kMinUnits - kSlackUnits)
            add(n, "too-small", fmt("%.0f x %.0f design units, less than 80 x 80", w, h));
    }

    // An overlap rule works in both directions, so the order of its two globs does not matter.
    bool meant(int a, int b) const {
        const std::string pa = path(a), pb = path(b);
        for (const Rules::Overlap& o : rules_.overlaps) {
            if (!globMatch(o.picture, picture_))
                continue;
            const bool ab = globMatch(o.a, at(a).name) && globMatch(o.b, at(b).name);
            const bool ba = globMatch(o.a, at(b).name) && globMatch(o.b, at(a).name);
            if (ab || ba)
                return true;
        }
        return false;
    }

    // A shown modal node drawn between a and b (a drawn first) in their layer.
    bool modalBetween(int a, int b) const {
        // Depends on list order being drawing order. The range includes b, so b may itself be the
        // modal node; one in another layer or not shown does not count.
        for (int m = a + 1; m <= b; ++m) {
            for (const std::string& glob : rules_.modals) {
                if ((globMatch(glob, at(m).type) || globMatch(glob, at(m).name)) &&
                    layerOf(m) == layerOf(a) && !isAncestor(m, a) && shown(m))
                    return true;
            }
        }
        return false;
    }

    void checkOverlap(int a, int b) {
        // Layers are not compared with each other, and a node lying on its own ancestor is
        // nesting, not an overlap.
        if (layerOf(a) != layerOf(b) || isAncestor(a, b) || isAncestor(b, a))
            return;
        // modalBetween needs the node drawn first as its first argument, hence the sorting by
        // index.
        if (modalBetween(std::min(a, b), std::max(a, b)))
            return;
        if (!intersects(at(a).world, at(b).world, kSlackUnits * scale_) || meant(a, b))
            return;
        add(a, "overlap", "overlaps " + path(b) + " " + boxText(at(b).world));
    }

    const std::string& picture_;
    const Dump& dump_;
    const Rules& rules_;
    float scale_ = 1;
    Box window_;
    std::vector<std::string>* checked_;
    std::vector<Finding> findings_;
};

}  // namespace

// Matches the whole text; "*" stands for any run of characters, even none, and all else is
// literal. On a mismatch it returns to the latest star and lets it take one more character: "*ab"
// on "aab" first tries the star empty, fails at the second "a", then matches with the star holding
// one "a".
bool globMatch(const std::string& glob, const std::string& text) {
    size_t g = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (g < glob.size() && glob[g] == '*') {
            star = g++;
            mark = t;
        } else if (g < glob.size() && glob[g] == text[t]) {
            ++g;
            ++t;
        } else if (star != std::string::npos) {
            g = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the glob may match nothing.
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

// Resets `out` first. On failure it returns false with the reason in `error`, and `out` may hold
// the nodes read so far.
bool parseDump(const std::string& text, Dump& out, std::string& error) {
    out = Dump{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<int> stack;  // the last node at each depth
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        if (lineNo == 1) {
            if (std::sscanf(line.c_str(), "window %fx%f", &out.width, &out.height) != 2 ||
                out.width <= 0 || out.height <= 0) {
                error = "line 1: not a scene dump (no \"window WxH\")";
                return false;
            }
            continue;
        }
        DumpNode node;
        const size_t indent = line.find_first_not_of(' ');
        // Two spaces make one level, so a line indented by four is at depth 2.
        node.depth = static_cast<int>(indent / 2);
        const size_t typeEnd = line.find(' ', indent);
        const size_t q1 = line.find('"', indent);
        if (typeEnd == std::string::npos || q1 == std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": not a node";
            return false;
        }
        node.type = line.substr(indent, typeEnd - indent);
        size_t q = q1 + 1;
        for (; q < line.size() && line[q] != '"'; ++q) {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // name.
            if (line[q] == '\\' && q + 1 < line.size())
                ++q;
            node.name += line[q];
        }
        // Fields are searched only after the name, so a name containing " tag=" cannot be taken
        // for one. If the closing quote is absent, nothing is left and the line is refused below.
        const std::string rest = line.substr(std::min(q, line.size()));
        int visible = 1;
        if (!readInt(rest, "tag", node.tag) || !readInt(rest, "visible", visible) ||
            !readInt(rest, "opacity", node.opacity) || !readBox(rest, "world", node.world)) {
            error = "line " + std::to_string(lineNo) +
                    ": a node without tag, visible, opacity or world";
            return false;
        }
        node.visible = visible != 0;
        // Text and clip are optional; the flags record whether they were there.
        node.hasText = readBox(rest, "text", node.text);
        node.hasClip = readBox(rest, "clip", node.clip);
        if (node.depth > static_cast<int>(stack.size())) {
            error = "line " + std::to_string(lineNo) + ": indented deeper than its parent";
            return false;
        }
        // Cutting the stack to this depth drops finished branches and leaves the parent on top.
        // Parents therefore come before their children in the list, which is why the walks up
        // through `parent` come to an end.
        stack.resize(static_cast<size_t>(node.depth));
        node.parent = stack.empty() ? -1 : stack.back();
        stack.push_back(static_cast<int>(out.nodes.size()));
        out.nodes.push_back(std::move(node));
    }
    // The width is still 0 if no window line was read, as with an empty text.
    if (out.width <= 0) {
        error = "empty: not a scene dump";
        return false;
    }
    return true;
}

// Adds to `out` without clearing it, so rules from several texts can be gathered. It stops at the
// first bad line, keeping the rules before it.
bool parseRules(const std::string& text, Rules& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        const auto w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "tap") {
            if (w.size() == 3 && w[1] == "type")
                out.taps.push_back({Rules::Tap::Kind::Type, w[2], {}});
            else if (w.size() == 3 && w[1] == "name")
                out.taps.push_back({Rules::Tap::Kind::Name, w[2], {}});
            else if (w.size() == 3 && w[1] == "child")
                out.taps.push_back({Rules::Tap::Kind::Child, w[2], {}});
            else if (w.size() == 4 && w[1] == "in")
                out.taps.push_back({Rules::Tap::Kind::In, w[2], w[3]});
            else
                return bad("tap type|name|child GLOB, or tap in PARENT GLOB");
        } else if (w[0] == "clip" && w.size() == 2) {
            // Hit, overlap and skip rules count words so that at least one is left for the reason,
            // which is required but not stored.
            out.clips.push_back(w[1]);
        } else if (w[0] == "hit" && w.size() >= 5) {
            float hw = 0, hh = 0;
            if (std::sscanf(w[2].c_str(), "%f", &hw) != 1 ||
                std::sscanf(w[3].c_str(), "%f", &hh) != 1)
                return bad("hit GLOB W H REASON: W and H are design units");
            out.hits.push_back({w[1], hw, hh});
        } else if (w[0] == "overlap" && w.size() >= 5) {
            out.overlaps.push_back({w[1], w[2], w[3]});
        } else if (w[0] == "modal" && w.size() == 2) {
            out.modals.push_back(w[1]);
        } else if (w[0] == "skip" && w.size() >= 4) {
            out.skips.push_back({w[1], w[2]});
        } else {
            return bad("not a rule (or its reason is missing): " + w[0]);
        }
    }
    return true;
}

std::vector<Finding> checkDump(const std::string& picture, const Dump& dump, const Rules& rules,
                               std::vector<std::string>* checked) {
    return Checker(picture, dump, rules, checked).run();
}

}  // namespace lumo::layoutcheck
