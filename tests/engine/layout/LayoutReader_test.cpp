/*
 * Feeds JSON text straight to LayoutReader::parse and checks the description it returns, without
 * an engine, nodes or pictures. Embedded layouts come through a loader function, which is an
 * in-memory map in the small tests and the asset folder in the last one. Valid input is compared
 * field by field, defaults included. Invalid input must give a null result and a message made of
 * file name, place and reason, and the tests compare that text exactly where they can.
 */
#include "engine/layout/LayoutReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace engine;

namespace {

// A loader over an in-memory set of files, for embedded layouts.
LayoutReader::FileLoader filesLoader(std::map<std::string, std::string> files) {
    // The map is moved into the closure, so the loader stays valid after this function returns. An
    // unknown name gives nullopt, which the reader reports as a layout it cannot read.
    return [files = std::move(files)](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end())
            return std::nullopt;
        return it->second;
    };
}

// Puts a root node into an otherwise valid file, so a test shows only the part it is about. extra
// is inserted as raw text before the "root" key and must therefore end with its own comma, as in
// "timeline":{"duration":60}, or the JSON is broken.
std::string wrap(const std::string& root, const std::string& extra = "") {
    return R"({"format":"lumo-layout","version":1,)" + extra + R"("root":)" + root + "}";
}

// Parses under the fixed name t.csb, which is why the expected messages start with it, and why a
// layout that embeds "t.csb" embeds itself. The check for null is made here, so callers only
// compare the message.
std::string errorOf(const std::string& text, const LayoutReader::FileLoader& loader = {}) {
    std::string err;
    auto d = LayoutReader::parse(text, "t.csb", &err, loader);
    EXPECT_EQ(d, nullptr) << "expected an error for " << text;
    return err;
}

}  // namespace

TEST(LayoutReader, ReadsEveryNodeTypeWithExactProperties) {
    // Unknown keys are errors, but "_note" is accepted: a leading underscore marks a key the
    // reader skips.
    const std::string text = wrap(R"({
      "type": "node", "name": "root", "size": [768, 1024], "_note": "comments are ignored",
      "children": [
        {"type": "sprite", "name": "face", "tag": 7, "file": "ditu/step1.png",
         "position": [100.5, 200], "anchor": [0, 1], "scale": [2, 3], "rotation": -45,
         "opacity": 128, "visible": false, "color": [10, 20, 30], "z": -2, "cascadeOpacity": true},
        {"type": "label", "name": "title", "text": "Hello", "fontSize": 30, "align": "left"},
        {"type": "bmlabel", "name": "coins", "file": "fonts/num.fnt", "text": "12", "align": "right"},
        {"type": "loadingbar", "name": "bar", "file": "bar.png", "percent": 140},
        {"type": "particle", "name": "stars", "file": "xiaoxing.plist", "scale": 0.5},
        {"type": "node", "name": "plain", "tag": 3}
      ]})");
    std::string err;
    auto d = LayoutReader::parse(text, "every.csb", &err);
    ASSERT_NE(d, nullptr) << err;
    EXPECT_EQ(d->fileName, "every.csb");
    EXPECT_FALSE(d->hasTimeline);
    // The text has no "design" key, so this is the value the reader fills in.
    EXPECT_EQ(d->design, Size(768, 1024));
    const LayoutNodeDesc& root = d->root;
    EXPECT_EQ(root.type, LayoutNodeType::Node);
    EXPECT_TRUE(root.hasSize);
    EXPECT_EQ(root.size, Size(768, 1024));
    // A plain node defaults to an anchor at its origin; the label further down defaults to its
    // centre.
    EXPECT_EQ(root.anchor, Vec2(0, 0));
    ASSERT_EQ(root.children.size(), 6u);

    const LayoutNodeDesc& s = root.children[0];
    EXPECT_EQ(s.type, LayoutNodeType::Sprite);
    EXPECT_EQ(s.name, "face");
    EXPECT_EQ(s.tag, 7);
    EXPECT_EQ(s.file, "ditu/step1.png");
    EXPECT_EQ(s.position, Vec2(100.5f, 200));
    EXPECT_EQ(s.anchor, Vec2(0, 1));
    EXPECT_EQ(s.scale, Vec2(2, 3));
    EXPECT_EQ(s.rotation, -45);
    EXPECT_EQ(s.opacity, 128);
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.color, (Color3B{10, 20, 30}));
    EXPECT_EQ(s.z, -2);
    EXPECT_TRUE(s.cascadeOpacity);
    // Recorded as not given, so that the builder can keep the picture's own size instead of
    // setting an empty one.
    EXPECT_FALSE(s.hasSize);
    // Each node remembers its place in the file, so a later step can name it in a message, as
    // LayoutBuilder does for a picture it cannot load.
    EXPECT_EQ(s.pointer, "/root/children/0");

    const LayoutNodeDesc& l = root.children[1];
    EXPECT_EQ(l.type, LayoutNodeType::Label);
    EXPECT_EQ(l.text, "Hello");
    EXPECT_EQ(l.fontSize, 30);
    EXPECT_EQ(l.align, LayoutAlign::Left);
    EXPECT_EQ(l.anchor, Vec2(0.5f, 0.5f));
    // A plain label may leave out the file; the sprite case in the error table shows that a sprite
    // may not.
    EXPECT_TRUE(l.file.empty());

    const LayoutNodeDesc& b = root.children[2];
    EXPECT_EQ(b.type, LayoutNodeType::BMLabel);
    EXPECT_EQ(b.align, LayoutAlign::Right);
    EXPECT_EQ(b.file, "fonts/num.fnt");

    EXPECT_EQ(root.children[3].type, LayoutNodeType::LoadingBar);
    EXPECT_EQ(root.children[3].percent, 100) << "percent is clamped to 0..100";
    EXPECT_EQ(root.children[4].type, LayoutNodeType::Particle);
    EXPECT_EQ(root.children[4].scale, Vec2(0.5f, 0.5f)) << "a number sets both axes";
    EXPECT_EQ(root.children[4].anchor, Vec2(0, 0));
    EXPECT_EQ(root.children[5].tag, 3);
    EXPECT_EQ(root.children[5].opacity, 255);
    EXPECT_TRUE(root.children[5].visible);
}

TEST(LayoutReader, EmbedsAnotherLayoutAndRefusesToEmbedItself) {
    // loop_a and loop_b embed each other, so neither names itself directly and only the chain of
    // open files gives the loop away.
    auto loader = filesLoader({
        {"panel.csb", wrap(R"({"type":"node","name":"panelRoot","tag":9,
                              "children":[{"type":"node","name":"inner"}]})")},
        {"loop_a.csb", wrap(R"({"type":"layout","file":"loop_b.csb"})")},
        {"loop_b.csb", wrap(R"({"type":"layout","file":"loop_a.csb"})")},
    });
    std::string err;
    auto d = LayoutReader::parse(
        wrap(R"({"type":"node","children":[{"type":"layout","file":"panel.csb","name":"p"}]})"),
        "main.csb", &err, loader);
    ASSERT_NE(d, nullptr) << err;
    const LayoutNodeDesc& p = d->root.children[0];
    ASSERT_NE(p.embedded, nullptr);
    // The reader does not merge the two nodes. The embedded root keeps its own name beside the one
    // given at the embedding node, and givenKeys records which keys were written there: the name
    // was, the tag was not. Without these bits a default tag could not be told from a given one,
    // and the builder would overwrite the panel's 9.
    EXPECT_EQ(p.embedded->root.name, "panelRoot");
    EXPECT_TRUE(p.givenKeys & kKeyName);
    EXPECT_FALSE(p.givenKeys & kKeyTag);

    // The loader has no t.csb. The message is still about embedding, so the name must be checked
    // before the file is asked for, or this would read "cannot read layout".
    EXPECT_EQ(errorOf(wrap(R"({"type":"layout","file":"t.csb"})"), loader),
              "t.csb: /root/file: layout \"t.csb\" embeds itself");
    // The chain is t, loop_a, loop_b and loop_a again. Only the reason is compared, as the loop
    // closes inside a nested file.
    std::string cycle = errorOf(wrap(R"({"type":"layout","file":"loop_a.csb"})"), loader);
    EXPECT_NE(cycle.find("embeds itself"), std::string::npos) << cycle;
    EXPECT_EQ(errorOf(wrap(R"({"type":"layout","file":"missing.csb"})"), loader),
              "t.csb: /root/file: cannot read layout \"missing.csb\"");
}

TEST(LayoutReader, ReadsTimelineTracks) {
    // The tracks need the timeline passed as extra; without one the reader refuses key frames.
    auto d = LayoutReader::parse(wrap(R"({"type":"sprite","file":"a.png","frames":{
        "position":[{"frame":0,"value":[1,2]},{"frame":30,"value":[3,4],"ease":"easeInOut"}],
        "scale":[{"frame":0,"value":2}],
        "visible":[{"frame":5,"value":false}],
        "file":[{"frame":0,"value":"a.png"},{"frame":10,"value":"b.png","ease":"hold"}]}})",
                                      R"("timeline":{"duration":60},)"),
                                 "tl.csb");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->hasTimeline);
    EXPECT_EQ(d->duration, 60);
    // Durations are in frames at 60 a second, so 60 frames make one second.
    EXPECT_FLOAT_EQ(d->durationSeconds(), 1.0f);
    const LayoutTracks& t = d->root.frames;
    ASSERT_EQ(t.position.size(), 2u);
    EXPECT_EQ(t.position[1].frame, 30);
    EXPECT_EQ(t.position[1].value, Vec2(3, 4));
    EXPECT_EQ(t.position[1].ease, LayoutEase::EaseInOut);
    // One number stands for both axes here, as it does for a node's own scale.
    EXPECT_EQ(t.scale[0].value, Vec2(2, 2));
    EXPECT_FALSE(t.visible[0].value);
    EXPECT_EQ(t.file[1].value, "b.png");
}

// Every malformed input names the file and the place, and yields no tree.
TEST(LayoutReader, MalformedFilesGiveTheDocumentedError) {
    // Ends with a comma because wrap inserts it as it is. The duration of 30 sets the frame range
    // that the cases below go past.
    const std::string tl = R"("timeline":{"duration":30},)";
    struct Case {
        std::string text;
        std::string error;
    };
    // Places are written as JSON pointers, so array indexes count from 0 and the fourth child is
    // /root/children/3. In a key, "~" becomes "~0" and "/" becomes "~1", which turns a/b~ into
    // a~1b~0. Several cases sit just past a limit: opacity 256 with a maximum of 255, frame 31
    // with a duration of 30. 1e300 is valid JSON and fits a double but not a float, so it needs
    // its own range check. The key "colour" shows that a misspelling is refused instead of being
    // ignored.
    const Case cases[] = {
        {"{not json", "t.csb: /: not valid JSON"},
        {"[1,2]", "t.csb: /: expected an object"},
        {R"({"version":1,"root":{"type":"node"}})", "t.csb: /format: missing required key"},
        {R"({"format":"other","version":1,"root":{"type":"node"}})",
         "t.csb: /format: expected \"lumo-layout\""},
        {R"({"format":"lumo-layout","version":2,"root":{"type":"node"}})",
         "t.csb: /version: expected 1"},
        {R"({"format":"lumo-layout","version":1})", "t.csb: /root: missing required key"},
        {R"({"format":"lumo-layout","version":1,"root":{"type":"node"},"extra":1})",
         "t.csb: /extra: unknown key"},
        {wrap(R"({"type":"button"})"), "t.csb: /root/type: unknown node type \"button\""},
        {wrap(R"({"name":"x"})"), "t.csb: /root/type: missing required key"},
        {wrap(R"({"type":"sprite"})"), "t.csb: /root/file: missing required key"},
        {wrap(R"({"type":"node","children":[{"type":"node"},{"type":"node"},{"type":"node"},
               {"type":"node","position":[1]}]})"),
         "t.csb: /root/children/3/position: expected an array of 2 numbers"},
        {wrap(R"({"type":"node","position":"here"})"),
         "t.csb: /root/position: expected an array of 2 numbers"},
        {wrap(R"({"type":"node","opacity":256})"),
         "t.csb: /root/opacity: expected an integer in 0..255"},
        {wrap(R"({"type":"node","tag":1.5})"), "t.csb: /root/tag: expected an integer"},
        {wrap(R"({"type":"node","color":[1,2]})"),
         "t.csb: /root/color: expected an array of 3 integers 0-255"},
        {wrap(R"({"type":"node","visible":1})"), "t.csb: /root/visible: expected true or false"},
        {wrap(R"({"type":"node","colour":[1,2,3]})"),
         "t.csb: /root/colour: unknown key for a node node"},
        {wrap(R"({"type":"node","text":"x"})"), "t.csb: /root/text: unknown key for a node node"},
        {wrap(R"({"type":"node","children":{}})"),
         "t.csb: /root/children: expected an array of nodes"},
        {wrap(R"({"type":"label","align":"middle"})"),
         "t.csb: /root/align: expected \"left\", \"center\" or \"right\""},
        {wrap(R"({"type":"node","frames":{"position":[{"frame":0,"value":[0,0]}]}})"),
         "t.csb: /root/frames: key frames need a timeline in the file"},
        {wrap(R"({"type":"node","frames":{"position":[{"frame":10,"value":[0,0]},
               {"frame":5,"value":[1,1]}]}})",
              tl),
         "t.csb: /root/frames/position/1/frame: key frames out of order"},
        {wrap(R"({"type":"node","frames":{"rotation":[{"frame":31,"value":0}]}})", tl),
         "t.csb: /root/frames/rotation/0/frame: expected an integer in 0..30"},
        {wrap(R"({"type":"node","frames":{"opacity":[{"frame":0}]}})", tl),
         "t.csb: /root/frames/opacity/0/value: missing required key"},
        {wrap(R"({"type":"node","frames":{"spin":[]}})", tl),
         "t.csb: /root/frames/spin: unknown track"},
        {wrap(R"({"type":"node","frames":{"file":[{"frame":0,"value":"a.png"}]}})", tl),
         "t.csb: /root/frames/file: only sprites have a file track"},
        {wrap(
             R"({"type":"node","frames":{"position":[{"frame":0,"value":[0,0],"ease":"bounce"}]}})",
             tl),
         "t.csb: /root/frames/position/0/ease: expected linear, easeIn, easeOut, easeInOut or "
         "hold"},
        {wrap(R"({"type":"node","position":[1e300,0]})"),
         "t.csb: /root/position/0: number out of range"},
        {wrap(R"({"type":"node","a/b~":1})"), "t.csb: /root/a~1b~0: unknown key for a node node"},
    };
    // Compared in full, so any change of wording in the reader has to be made here as well. The
    // input is printed on failure, since the table entries have no names.
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(LayoutReader, RefusesHostileNesting) {
    std::string deep = R"({"type":"node"})";
    // Wraps the node from the inside out, which leaves the innermost one 200 levels below the
    // root. The text is valid JSON and each node is valid too, so only the depth limit can refuse
    // it.
    for (int i = 0; i < 200; ++i)
        deep = R"({"type":"node","children":[)" + deep + "]}";
    std::string err = errorOf(wrap(deep));
    EXPECT_NE(err.find("nodes nested too deep"), std::string::npos) << err;
}

// The game's own layouts (written by the asset pack) must all pass the strict reader.
TEST(LayoutReader, ReadsEveryLayoutOfTheGame) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(LUMO_SOURCE_DIR) / "assets/layouts";
    // A checkout without the asset pack is no failure, so the test is skipped rather than passed
    // in silence.
    if (!fs::exists(root))
        GTEST_SKIP() << "no layouts in the asset pack yet";
    // Read in binary mode so that the parser gets the bytes unchanged on platforms that translate
    // line ends.
    auto readText = [](const fs::path& p) -> std::optional<std::string> {
        std::ifstream in(p, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Embedded names are resolved against the layouts folder, not against the folder of the file
    // that embeds them.
    auto loader = [&](const std::string& name) { return readText(root / name); };
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".csb")
            continue;
        ++files;
        std::string err;
        auto text = readText(e.path());
        ASSERT_TRUE(text);
        // The name passed is relative to the same folder the loader starts from, so it has the
        // form embedded names have, and the check for a layout embedding itself compares like with
        // like. EXPECT instead of ASSERT lets one run list all the layouts that fail.
        EXPECT_NE(LayoutReader::parse(*text, fs::relative(e.path(), root).string(), &err, loader),
                  nullptr)
            << err;
    }
    // A folder that exists but holds no layouts would otherwise pass without checking anything.
    EXPECT_GT(files, 0);
}
