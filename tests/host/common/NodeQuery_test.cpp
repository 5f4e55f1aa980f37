/*
 * Path queries written as text are run against a small fixed tree of nodes to check what they
 * find, which node and point a target resolves to, and how the tree prints. Text goes through
 * path() to a Target; findNodes() lists its matches, while resolveTarget() settles on one of them
 * and gives a point in window space, where y grows upward. The expected lists are vectors, so
 * their order is checked along with their contents. SetUp() builds the tree anew for each test,
 * which lets a test hide, move or add nodes without disturbing the next.
 */
#include "host/common/NodeQuery.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/common/SceneDump.h"
#include "support/EngineTest.h"

namespace lumo::host {
namespace {

// A 768 x 1024 window with:
//   ui (scaled 2x, at 100,100)
//     step#1 (hidden)      at 10,10  size 20x20
//     step#2               at 50,10  size 20x20
//       icon               at 0,0    size 10x10
//     box                  at 0,0    size 0x0
//       step#3 (z -1)      at 200,200 size 20x20
//   other
//     icon                 at 300,300 size 40x40
class NodeQueryTest : public testing_support::EngineTest {
protected:
    // The tests pass -1 as the tag of a node that is not meant to be found by tag. The z-order
    // goes in with addChild(), and the returned pointer stays usable for as long as the tree keeps
    // the node.
    engine::Node* add(engine::Node* parent, const char* name, int tag, engine::Vec2 pos,
                      engine::Size size, int z = 0) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        n->setTag(tag);
        n->setPosition(pos);
        n->setContentSize(size);
        parent->addChild(n, z);
        return n;
    }

    // The base set-up comes first because scene() is needed for the first add(). Order matters
    // below as well: siblings of equal z-order are expected back in the order they were added, so
    // swapping two lines changes the lists in the tests.
    void SetUp() override {
        EngineTest::SetUp();
        ui = add(scene(), "ui", -1, {100, 100}, {300, 300});
        ui->setScale(2);
        step1 = add(ui, "step", 1, {10, 10}, {20, 20});
        step1->setVisible(false);
        step2 = add(ui, "step", 2, {50, 10}, {20, 20});
        // Two nodes share the name "icon" under different parents, so a bare name finds both and a
        // path through the parent tells them apart.
        icon2 = add(step2, "icon", -1, {0, 0}, {10, 10});
        box = add(ui, "box", -1, {0, 0}, {0, 0});
        step3 = add(box, "step", 3, {200, 200}, {20, 20}, -1);
        other = add(scene(), "other", -1, {0, 0}, {768, 1024});
        otherIcon = add(other, "icon", -1, {300, 300}, {40, 40});
    }

    // A text that does not parse marks the test as failed but still yields an empty Target, so the
    // caller can go on without reading an empty optional.
    Target path(const char* text) {
        std::string error;
        auto t = parseTarget(text, error);
        EXPECT_TRUE(t) << error;
        return t ? *t : Target{};
    }

    const engine::Size frame{768, 1024};
    engine::Node *ui{}, *step1{}, *step2{}, *icon2{}, *box{}, *step3{}, *other{}, *otherIcon{};
};

// Each expected list is in tree order: step1 and step2 come before step3 because box, which holds
// step3, was added to ui after them.
TEST_F(NodeQueryTest, FirstStepMatchesAtAnyDepthLaterStepsOnlyDirectChildren) {
    EXPECT_EQ(findNodes(scene(), path("@step").path),
              (std::vector<engine::Node*>{step1, step2, step3}));
    EXPECT_EQ(findNodes(scene(), path("@step#3").path), (std::vector<engine::Node*>{step3}));
    EXPECT_EQ(findNodes(scene(), path("@ui/step").path),
              (std::vector<engine::Node*>{step1, step2}));  // step#3 is a grandchild of ui
    EXPECT_EQ(findNodes(scene(), path("@ui/box/step").path), (std::vector<engine::Node*>{step3}));
    EXPECT_EQ(findNodes(scene(), path("@icon").path),
              (std::vector<engine::Node*>{icon2, otherIcon}));
    EXPECT_EQ(findNodes(scene(), path("@step/icon").path), (std::vector<engine::Node*>{icon2}));
    EXPECT_EQ(findNodes(scene(), path("@#2").path), (std::vector<engine::Node*>{step2}));
    EXPECT_EQ(findNodes(scene(), path("@ui/*").path),
              (std::vector<engine::Node*>{step1, step2, box}));
    EXPECT_EQ(findNodes(scene(), path("@ui/box/*").path), (std::vector<engine::Node*>{step3}));
    // The tag narrows the wildcard: ui's children carry the tags 1, 2 and -1, which leaves step2.
    EXPECT_EQ(findNodes(scene(), path("@ui/*#2").path), (std::vector<engine::Node*>{step2}));
    EXPECT_TRUE(findNodes(scene(), path("@step/icon/*").path).empty());
    EXPECT_TRUE(findNodes(scene(), path("@missing").path).empty());
    // A path does not fall back to matches elsewhere: there are three steps in the tree, but the
    // one child of other is an icon.
    EXPECT_TRUE(findNodes(scene(), path("@other/step").path).empty());
}

class Marker : public engine::Node {
public:
    // The allocation is nothrow and may give null, so finishCreate() receives the pointer before
    // anything is called on it.
    static Marker* create() { return engine::finishCreate(new (std::nothrow) Marker()); }
    [[nodiscard]] const char* typeName() const override { return "Marker"; }
};

TEST_F(NodeQueryTest, ATypeSelectorMatchesNodesOfThatTypeWhateverTheirName) {
    // This node gets no name and no tag, so a match on it can come from typeName() alone.
    Marker* unnamed = Marker::create();
    step2->addChild(unnamed);
    Marker* tagged = Marker::create();
    tagged->setName("badge");
    tagged->setTag(4);
    other->addChild(tagged);
    EXPECT_EQ(findNodes(scene(), path("@[Marker]").path),
              (std::vector<engine::Node*>{unnamed, tagged}));
    EXPECT_EQ(findNodes(scene(), path("@[Marker]#4").path), (std::vector<engine::Node*>{tagged}));
    // The middle step matches both step1 and step2; the search has to try each of them, as the
    // marker hangs under the second.
    EXPECT_EQ(findNodes(scene(), path("@ui/step/[Marker]").path),
              (std::vector<engine::Node*>{unnamed}));
    EXPECT_EQ(findNodes(scene(), path("@other/[Marker]").path),
              (std::vector<engine::Node*>{tagged}));
    // The type is the node's own, not a name: a node named "Marker" is not one.
    add(ui, "Marker", -1, {0, 0}, {1, 1});
    EXPECT_EQ(findNodes(scene(), path("@[Marker]").path).size(), 2u);
    // Type names are compared with their case, so a lower-case "marker" finds nothing.
    EXPECT_TRUE(findNodes(scene(), path("@[marker]").path).empty());
    EXPECT_EQ(pathText(path("@ui/[Marker]#4").path), "ui/[Marker]#4");
}

// note() adds to what earlier calls gathered, so the second call, made after the balloon has left
// the tree, must not forget it. unseen() gives back the text of a step that was not met, or an
// empty string when there is nothing to complain of.
TEST_F(NodeQueryTest, SeenNamesRememberWhatWasEverInTheTree) {
    SeenNames seen;
    Marker* gone = Marker::create();
    gone->setName("balloon");
    ui->addChild(gone);
    seen.note(scene());
    gone->removeFromParent();
    seen.note(scene());
    for (const char* known : {"@balloon", "@ui/balloon", "@[Marker]", "@ui/*#9", "@#3",
                              "@[Node]", "@other/icon"})
        EXPECT_EQ(seen.unseen(path(known).path), "") << known;
    EXPECT_EQ(seen.unseen(path("@ui/baloon").path), "baloon");
    EXPECT_EQ(seen.unseen(path("@stpe/icon").path), "stpe");
    // A type is reported with its brackets, which keeps it distinct from a misspelt node name.
    EXPECT_EQ(seen.unseen(path("@ui/[Makrer]").path), "[Makrer]");
}

TEST_F(NodeQueryTest, MatchesComeInDrawOrder) {
    // A negative z-order draws a child before its parent's other children.
    step3->removeFromParent();
    // Under box, the z-order of -1 had no siblings to act on and step3 came last. Directly under
    // ui the same value puts it ahead of step1 and step2, which have z-order 0.
    ui->addChild(step3, -1);
    EXPECT_EQ(findNodes(scene(), path("@step").path),
              (std::vector<engine::Node*>{step3, step1, step2}));
}

TEST_F(NodeQueryTest, TheFirstShownMatchIsTakenAndItsCentreConvertedToScriptPixels) {
    // step#2's box in window space: ui at 100,100 scaled 2 -> (100 + 2*50, 100 + 2*10), 40x40.
    const Resolved r = resolveTarget(path("@ui/step"), scene(), frame);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.node, step2);
    // step1 matches first but is hidden, so step2 is taken. Its box starts at (200, 120) and is 40
    // wide and high, which puts the centre at (200 + 20, 120 + 20).
    EXPECT_EQ(r.window, engine::Vec2(220, 140));
    EXPECT_EQ(windowToScript(r.window, frame), engine::Vec2(220, 1024 - 140));
}

TEST_F(NodeQueryTest, OffsetsAreScriptPixelsWithYDown) {
    const Resolved r = resolveTarget(path("@ui/step:-30,10"), scene(), frame);
    ASSERT_TRUE(r.ok) << r.error;
    // From the centre (220, 140), -30 moves left to 190 and 10 moves down, which lowers the window
    // y to 130. The offset is not multiplied by ui's scale of 2.
    EXPECT_EQ(r.window, engine::Vec2(190, 130));
}

TEST_F(NodeQueryTest, PointTargetsAreFlippedToWindowSpace) {
    std::string error;
    const Resolved r = resolveTarget(*parseTarget("10,24", error), scene(), frame);
    ASSERT_TRUE(r.ok);
    // Script y counts from the top and window y from the bottom, so 24 becomes 1024 - 24 = 1000.
    EXPECT_EQ(r.window, engine::Vec2(10, 1000));
}

TEST_F(NodeQueryTest, WithNothingShownTheFirstMatchIsUsedAndNothingFailsClearly) {
    // The tag leaves step1 as the single match. Although hidden it is still returned, so a hidden
    // node is told apart from a missing one.
    const Resolved hidden = resolveTarget(path("@step#1"), scene(), frame);
    ASSERT_TRUE(hidden.ok);
    EXPECT_EQ(hidden.node, step1);

    const Resolved none = resolveTarget(path("@ui/nothing#4"), scene(), frame);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "no node matches 'ui/nothing#4'");

    // A null scene gives a failed result like any other, so a caller may ask before a scene is
    // running.
    const Resolved noScene = resolveTarget(path("@ui"), nullptr, frame);
    EXPECT_FALSE(noScene.ok);
}

TEST_F(NodeQueryTest, ShownMeansTheNodeAndEveryAncestorAreVisible) {
    EXPECT_TRUE(isShown(icon2));
    // Hiding ui leaves icon2's own flag set, so the answer has to come from walking up through the
    // parents.
    ui->setVisible(false);
    EXPECT_FALSE(isShown(icon2));
    EXPECT_FALSE(isShown(nullptr));
}

// The leading newline and spaces in the searched texts pin the depth, at two spaces a level: the
// scene has none, ui two, a step four and an icon six. The ten newlines at the end are the window
// line plus nine nodes, the scene included.
TEST_F(NodeQueryTest, DumpListsEveryNodeIndentedWithItsProperties) {
    step2->setOpacity(128);
    const std::string dump = dumpScene(scene(), frame);
    // Searching backwards from position 0 can match at the very start alone, so this checks a
    // prefix.
    EXPECT_EQ(dump.rfind("window 768x1024\nScene \"\" tag=-1 pos=(0,0) size=768x1024 visible=1 "
                         "opacity=255 world=(0,0,768x1024) scale=(1,1)\n",
                         0),
              0u)
        << dump;
    EXPECT_NE(dump.find("\n    Node \"step\" tag=1 pos=(10,10) size=20x20 visible=0 opacity=255 "),
              std::string::npos)
        << dump;
    // Drawn box in window pixels from the top left, and the scale through the ancestors.
    EXPECT_NE(dump.find("\n    Node \"step\" tag=2 pos=(50,10) size=20x20 visible=1 opacity=128 "
                        "world=(200,864,40x40) scale=(2,2)\n"
                        "      Node \"icon\" tag=-1"),
              std::string::npos)
        << dump;
    // The window line, then one line per node.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 10);
}

TEST_F(NodeQueryTest, DumpShowsWhereALabelDrawsItsText) {
    engine::Label* label = engine::Label::createWithSystemFont("Hello there", 20);
    ASSERT_NE(label, nullptr);
    // With the anchor in the corner the label's box begins exactly at x = 10, which the expected
    // numbers below build on.
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    // A box narrower than the text, of the same parity so the centred text starts on a
    // whole pixel.
    const int box = 30 + static_cast<int>(label->getTextSize().width) % 2;
    label->setDimensions(static_cast<float>(box), 0);
    label->setAlignment(engine::TextHAlignment::Center);
    other->addChild(label);
    const engine::Size text = label->getTextSize();
    ASSERT_GT(text.width, static_cast<float>(box));
    const std::string dump = dumpScene(scene(), frame);
    const size_t at = dump.find("Label ");
    ASSERT_NE(at, std::string::npos) << dump;
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    // Centred text wider than its box starts left of the box.
    char want[96];
    // Half the difference lies on each side. With a text 101 wide the box is 31, and the text
    // starts at 10 + (31 - 101) / 2 = -25.
    std::snprintf(want, sizeof want, " text=(%.0f,", 10 + (static_cast<float>(box) - text.width) / 2);
    EXPECT_NE(line.find(want), std::string::npos) << line << " wanted " << want;
    // The world box stays at the label's own position even though its text starts further left, so
    // the dump shows both.
    EXPECT_NE(line.find("world=(10,"), std::string::npos) << line;
}

}  // namespace
}  // namespace lumo::host
