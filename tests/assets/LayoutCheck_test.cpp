// The generator's layout checker: it must turn away every layout the engine's strict reader
// would refuse, naming the file and the JSON pointer, and pass good ones untouched.
#include "tools/assetgen/LayoutCheck.h"

#include <gtest/gtest.h>

#include <set>

using assetgen::checkLayout;
using assetgen::LayoutCheckContext;
using nlohmann::json;

namespace {

json wrap(const json& root, const json& extra = json::object()) {
    json doc = {{"format", "lumo-layout"}, {"version", 1}, {"root", root}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        doc[it.key()] = *it;
    return doc;
}

LayoutCheckContext packageWith(std::set<std::string> files) {
    LayoutCheckContext ctx;
    ctx.fileExists = [files](const std::string& f) { return files.count(f) > 0; };
    return ctx;
}

TEST(LayoutCheck, AcceptsAGoodLayoutWithATimeline) {
    json root = {{"type", "node"},
                 {"name", "root"},
                 {"_note", "comments are ignored"},
                 {"children",
                  {{{"type", "sprite"},
                    {"name", "step"},
                    {"tag", 3},
                    {"file", "a.png"},
                    {"scale", 0.5},
                    {"color", {255, 128, 0}},
                    {"frames",
                     {{"position",
                       {{{"frame", 0}, {"value", {1, 2}}, {"ease", "easeInOut"}},
                        {{"frame", 60}, {"value", {3, 4}}}}}}}},
                   {{"type", "bmlabel"}, {"name", "num"}, {"file", "fonts/n.fnt"}, {"text", "0"}},
                   {{"type", "label"}, {"text", "hi"}}}}};
    auto errors = checkLayout("a.csb", wrap(root, {{"timeline", {{"duration", 60}}}}),
                              packageWith({"a.png", "fonts/n.fnt"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

struct BadCase {
    const char* what;
    json root;
    json extra;
    const char* expected;  // a part of the one error line
};

TEST(LayoutCheck, RefusesWhatTheReaderRefuses) {
    const json sprite = {{"type", "sprite"}, {"file", "a.png"}};
    auto with = [&](const char* key, json value) {
        json n = sprite;
        n[key] = std::move(value);
        return json{{"type", "node"}, {"children", {n}}};
    };
    const BadCase cases[] = {
        {"unknown type", {{"type", "button"}}, {}, "a.csb: /root/type: expected one of"},
        {"unknown key", with("colour", {1, 2, 3}), {}, "/root/children/0/colour: unknown key"},
        {"position of three",
         with("position", {1, 2, 3}),
         {},
         "/root/children/0/position: expected an array of 2 numbers"},
        {"opacity too big",
         with("opacity", 256),
         {},
         "/root/children/0/opacity: expected an integer"},
        {"colour out of range", with("color", {0, 0, 300}), {}, "/root/children/0/color"},
        {"sprite without file",
         {{"type", "node"}, {"children", {{{"type", "sprite"}}}}},
         {},
         "/root/children/0/file: missing"},
        {"missing picture", with("file", "gone.png"), {}, "\"gone.png\" is not in the package"},
        {"path out of the package", with("file", "../secret.png"), {}, "leaves the package"},
        {"key frames out of order",
         with("frames",
              {{"opacity", {{{"frame", 10}, {"value", 1}}, {{"frame", 5}, {"value", 2}}}}}),
         {{"timeline", {{"duration", 60}}}},
         "key frames out of order"},
        {"key frame past the end",
         with("frames", {{"opacity", {{{"frame", 90}, {"value", 1}}}}}),
         {{"timeline", {{"duration", 60}}}},
         "outside 0..60"},
        {"frames without a timeline",
         with("frames", {{"opacity", {{{"frame", 0}, {"value", 1}}}}}),
         {},
         "key frames need a timeline"},
        {"bad ease",
         with("frames", {{"rotation", {{{"frame", 0}, {"value", 1}, {"ease", "bounce"}}}}}),
         {{"timeline", {{"duration", 60}}}},
         "/ease: expected linear"},
        {"file track on a label",
         {{"type", "node"},
          {"children",
           {{{"type", "label"}, {"frames", {{"file", {{{"frame", 0}, {"value", "a.png"}}}}}}}}}},
         {{"timeline", {{"duration", 10}}}},
         "only sprites change pictures"},
    };
    for (const auto& c : cases) {
        auto errors = checkLayout("a.csb", wrap(c.root, c.extra), packageWith({"a.png"}));
        ASSERT_EQ(errors.size(), 1u) << c.what << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.what << ": " << errors[0];
    }
}

TEST(LayoutCheck, RefusesAWrongHeader) {
    json doc = {{"format", "csb"}, {"version", 2}, {"extra", true}};
    auto errors = checkLayout("x.csb", doc, {});
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "x.csb: /extra: unknown key");
    EXPECT_EQ(errors[3], "x.csb: /root: missing");
}

TEST(LayoutCheck, FindsALayoutThatEmbedsItselfThroughAnother) {
    std::map<std::string, json> layouts = {
        {"a.csb", wrap({{"type", "layout"}, {"file", "b.csb"}})},
        {"b.csb",
         wrap({{"type", "node"}, {"children", {{{"type", "layout"}, {"file", "a.csb"}}}}})},
    };
    LayoutCheckContext ctx;
    ctx.fileExists = [&](const std::string& f) { return layouts.count(f) > 0; };
    ctx.findLayout = [&](const std::string& f) -> const json* {
        auto it = layouts.find(f);
        return it == layouts.end() ? nullptr : &it->second;
    };
    auto errors = checkLayout("a.csb", layouts["a.csb"], ctx);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("\"a.csb\" embeds itself"), std::string::npos) << errors[0];
}

}  // namespace
