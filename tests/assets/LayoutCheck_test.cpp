// The generator's layout checker: it reads through the engine's strict reader, so it turns
// away every layout the game would refuse, naming the file and the JSON pointer, then checks
// what the layout names against the package; good layouts pass untouched.
#include "tools/assetgen/LayoutCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

using assetgen::LayoutCheckContext;
using nlohmann::json;

namespace {

// Feeds small layouts, built as JSON values, to the layout checker and compares the error lines it
// returns. The helper wrap() puts a root node into a valid header, checkLayout() turns the
// document into text, and packageWith() stands in for the package by answering which files exist.
// Faults of form end the check with a single line, while files that are not in the package are all
// collected.
json wrap(const json& root, const json& extra = json::object()) {
    json doc = {{"format", "lumo-layout"}, {"version", 1}, {"root", root}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        doc[it.key()] = *it;
    return doc;
}

// The checker takes text, so the value is written out first. A test for text that is not JSON has
// to call assetgen::checkLayout() itself, as no JSON value can hold it.
std::vector<std::string> checkLayout(const std::string& name, const json& doc,
                                     const LayoutCheckContext& ctx) {
    return assetgen::checkLayout(name, doc.dump(), ctx);
}

// The set is captured by copy: the function in the context is called after this one has returned
// and its parameter is gone.
LayoutCheckContext packageWith(std::set<std::string> files) {
    LayoutCheckContext ctx;
    ctx.fileExists = [files](const std::string& f) { return files.count(f) > 0; };
    return ctx;
}

TEST(LayoutCheck, AcceptsAGoodLayoutWithATimeline) {
    // In these brace lists, a list made up only of pairs that start with a string becomes an
    // object, any other an array. The key frame at 60 lies exactly on the timeline's duration,
    // which is still allowed.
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
    // Keys that go beside root in the document, such as the timeline. An empty pair of braces
    // gives a null value, over which wrap() loops zero times.
    json extra;
    const char* expected;  // a part of the one error line
};

TEST(LayoutCheck, RefusesWhatTheReaderRefuses) {
    const json sprite = {{"type", "sprite"}, {"file", "a.png"}};
    // Sets one key on a copy of the good sprite and puts it under a node, so each case has a
    // single fault and its pointer starts with /root/children/0.
    auto with = [&](const char* key, json value) {
        json n = sprite;
        n[key] = std::move(value);
        return json{{"type", "node"}, {"children", {n}}};
    };
    const BadCase cases[] = {
        {"unknown type", {{"type", "button"}}, {}, "a.csb: /root/type: unknown node type \"button\""},
        {"unknown key", with("colour", {1, 2, 3}), {}, "/root/children/0/colour: unknown key for a sprite node"},
        {"position of three",
         with("position", {1, 2, 3}),
         {},
         "/root/children/0/position: expected an array of 2 numbers"},
        {"opacity too big",
         with("opacity", 256),
         {},
         "/root/children/0/opacity: expected an integer in 0..255"},
        {"colour out of range", with("color", {0, 0, 300}), {}, "/root/children/0/color"},
        {"sprite without file",
         {{"type", "node"}, {"children", {{{"type", "sprite"}}}}},
         {},
         "/root/children/0/file: missing required key"},
        {"missing picture", with("file", "gone.png"), {}, "a.csb: /root/children/0/file: \"gone.png\" is not in the package"},
        {"path out of the package", with("file", "../secret.png"), {}, "leaves the package"},
        {"key frames out of order",
         with("frames",
              {{"opacity", {{{"frame", 10}, {"value", 1}}, {{"frame", 5}, {"value", 2}}}}}),
         {{"timeline", {{"duration", 60}}}},
         "key frames out of order"},
        {"key frame past the end",
         with("frames", {{"opacity", {{{"frame", 90}, {"value", 1}}}}}),
         {{"timeline", {{"duration", 60}}}},
         "/frames/opacity/0/frame: expected an integer in 0..60"},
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
         "only sprites have a file track"},
    };
    for (const auto& c : cases) {
        auto errors = checkLayout("a.csb", wrap(c.root, c.extra), packageWith({"a.png"}));
        // Exactly one line is expected, so a case must not contain a second fault. The condition
        // in the message keeps errors[0] from being read when the list is empty.
        ASSERT_EQ(errors.size(), 1u) << c.what << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.what << ": " << errors[0];
    }
}

TEST(LayoutCheck, RefusesAWrongHeaderAndBrokenJson) {
    auto header = checkLayout("x.csb", {{"format", "csb"}, {"version", 2}, {"extra", true}}, {});
    // The format, the version and the absent root are wrong as well, but the unknown key is found
    // first and ends the check. An empty context is enough in this test, as neither document names
    // a file.
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0], "x.csb: /extra: unknown key");
    auto broken = assetgen::checkLayout("x.csb", "{\"format\": ", {});
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0], "x.csb: /: not valid JSON");
}

TEST(LayoutCheck, ReportsEveryMissingFileIncludingPicturesOfATrack) {
    json root = {{"type", "node"},
                 {"children",
                  {{{"type", "sprite"},
                    {"file", "gone1.png"},
                    {"frames",
                     {{"file",
                       {{{"frame", 0}, {"value", "a.png"}}, {{"frame", 5}, {"value", "gone2.png"}}}}}}},
                   {{"type", "particle"}, {"file", "/etc/passwd"}}}}};
    // The package holds only a.png, so the first key of the track is accepted and the second, at
    // index 1, is not.
    auto errors = checkLayout("a.csb", wrap(root, {{"timeline", {{"duration", 10}}}}),
                              packageWith({"a.png"}));
    std::vector<std::string> want = {
        "a.csb: /root/children/0/file: \"gone1.png\" is not in the package",
        "a.csb: /root/children/0/frames/file/1/value: \"gone2.png\" is not in the package",
        "a.csb: /root/children/1/file: \"/etc/passwd\" leaves the package",
    };
    // The lines follow the order of the document. An absolute path is refused as leaving the
    // package, not as a file that is absent.
    EXPECT_EQ(errors, want);
}

TEST(LayoutCheck, FindsALayoutThatEmbedsItselfThroughAnother) {
    std::map<std::string, json> layouts = {
        {"a.csb", wrap({{"type", "layout"}, {"file", "b.csb"}})},
        {"b.csb",
         wrap({{"type", "node"}, {"children", {{{"type", "layout"}, {"file", "a.csb"}}}}})},
    };
    // The circle runs from a.csb to b.csb and back. The checker can only see it by reading the
    // embedded layout, which it gets through layoutText; fileExists alone would accept both names.
    LayoutCheckContext ctx;
    ctx.fileExists = [&](const std::string& f) { return layouts.count(f) > 0; };
    ctx.layoutText = [&](const std::string& f) -> std::optional<std::string> {
        auto it = layouts.find(f);
        if (it == layouts.end())
            return std::nullopt;
        return it->second.dump();
    };
    auto errors = checkLayout("a.csb", layouts["a.csb"], ctx);
    ASSERT_FALSE(errors.empty());
    // Only the first line is compared, so the test does not depend on how many errors the circle
    // gives.
    EXPECT_NE(errors[0].find("\"a.csb\" embeds itself"), std::string::npos) << errors[0];
}

}  // namespace
