/*
 * Builds a MoveToolView tray from plain boxes and blank sprites, and a test base that drives it.
 * stage() creates the tray, adds it to the scene before the effect layer and advances time past
 * the entrance; onRun() builds the node tree, then registers tools and taps by node name. A test
 * sends a touch with down(), move() and up(), then reads the result from the tray's public
 * counters, node() or copyOnLayer(). A canvas given to stage() turns the brush into a painting
 * tool, and the two file paths matter only then.
 */
#pragma once
// A small paged tray of the tests' own, declared the way a treatment screen declares its
// tray, on the real engine with the effect layer on stage, driven through the engine's
// touch dispatcher.
//
// Layout (design units = window pixels at 768 x 1024; every tool is 80 x 80, centred on
// its position):
//   root
//     bg                        the swipe strip, 768 x 300 from the origin
//     tool
//       tool1  (0, 0)           yingzi#1 (100, 50), pingzi#1 (100, 60), noclick (100, 60,
//                               100 x 100, above the bottle), shua#2 (250, 60),
//                               he_guan#3 / he_kai#3 (400, 60), bg (600, 60), refuse#4
//                               (500, 200), guan (720, 160), xkai (720, 160), gao#10
//                               (100, 200) and its applicator gaotou#11 (250, 200)
//       tool2  (768, 0)         ping#5 (100, 60), ping#5 (250, 60), xiang_guan#7,
//                               xiang_kai#7 (400, 60)
//       tool3  (1536, 0)        last#6 (100, 60)

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/LumoEffectLayer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "framework/MoveToolView.h"
#include "paint/LumoDrawManager.h"
#include "support/GameTest.h"

namespace tray_fixture {

using namespace lumo;

// The anchor is set to the middle, so x and y name the centre: the strip at (384, 150) with size
// 768 x 300 covers x 0 to 768 and y 0 to 300.
inline engine::Node* box(const std::string& name, int tag, float x, float y, float w = 80,
                         float h = 80) {
    engine::Node* n = engine::Node::create();
    n->setName(name);
    n->setTag(tag);
    n->setContentSize(engine::Size(w, h));
    n->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    n->setPosition(x, y);
    return n;
}

// Sets no anchor, so the layout above relies on a sprite being centred on its position by default.
inline engine::Sprite* tool(const std::string& name, int tag, float x, float y) {
    engine::Sprite* s = engine::Sprite::createWithTexture(engine::Texture::create(80, 80));
    s->setName(name);
    s->setTag(tag);
    s->setPosition(x, y);
    return s;
}

class FixtureTray : public MoveToolView {
public:
    // The fields are filled before finishCreate(), so they are in place when onRun() reads them.
    // If the allocation fails, the null pointer goes to finishCreate() as it is.
    static FixtureTray* create(int pages = 3, engine::Sprite* canvas = nullptr,
                               std::string canvasFile = {}, std::string paintFile = {}) {
        auto* t = new (std::nothrow) FixtureTray();
        if (t) {
            t->pages_ = pages;
            t->canvas_ = canvas;
            t->canvasFile_ = std::move(canvasFile);
            t->paintFile_ = std::move(paintFile);
        }
        return engine::finishCreate(t);
    }

    void onRun() override {
        engine::Node* root = engine::Node::create();
        setUINode(root);
        addChild(root);
        root->addChild(box("bg", -1, 384, 150, 768, 300));
        engine::Node* tools = engine::Node::create();
        tools->setName("tool");
        root->addChild(tools);
        for (int p = 1; p <= pages_; ++p) {
            engine::Node* page = engine::Node::create();
            page->setName("tool" + std::to_string(p));
            // Pages lie side by side: p = 1 gives x 0 and p = 3 gives two page widths, 1536.
            page->setPosition(float(p - 1) * kPageWidth, 0);
            tools->addChild(page);
            if (p == 1) {
                page->addChild(box("yingzi", 1, 100, 50));
                page->addChild(tool("pingzi", 1, 100, 60));
                // Added after the bottle on the same centre; being 100 wide, it reaches 10 units
                // past the bottle on each side.
                page->addChild(box("noclick", -1, 100, 60, 100, 100));
                page->addChild(tool("shua", 2, 250, 60));
                // Two nodes on one spot with one tag; the first addTap() below hands the touched
                // one to onDecodeHeZiState().
                page->addChild(box("he_guan", 3, 400, 60));
                page->addChild(box("he_kai", 3, 400, 60));
                page->addChild(box("bg", -1, 600, 60, 100, 100));
                page->addChild(tool("refuse", 4, 500, 200));
                // Centred at 720 and 80 wide, this pair ends at x 760, just inside the page's
                // right edge.
                page->addChild(box("guan", 8, 720, 160));
                page->addChild(box("xkai", 8, 720, 160));
                page->addChild(tool("gao", 10, 100, 200));
                page->addChild(tool("gaotou", 11, 250, 200));
            } else if (p == 2) {
                // Both share a name and a tag and differ only in x, so "tool2/ping" alone does not
                // tell them apart.
                page->addChild(tool("ping", 5, 100, 60));
                page->addChild(tool("ping", 5, 250, 60));
                page->addChild(box("xiang_guan", 7, 400, 60));
                page->addChild(box("xiang_kai", 7, 400, 60));
            } else {
                // Page 3 and later pages get this same tool, so five pages hold three nodes named
                // "last".
                page->addChild(tool("last", 6, 100, 60));
            }
        }

        addTool({.names = {"pingzi"},
                 .rotation = 22,
                 .loopSound = "pour.mp3",
                 .use = 0,
                 .onLifted = [this](engine::Node*, engine::Sprite*) { ++lifted; },
                 .onDrop = [this](engine::Touch*) { ++dropped; }});
        // Without a canvas the paint settings keep their default, and the brush has just its trail
        // and sound.
        ToolDef brush{.names = {"shua"}, .trail = true, .loopSound = "brush.mp3", .use = 1};
        if (canvas_) {
            // The canvas is looked up when the callback runs, while the two file paths are read
            // here, once.
            brush.paint = ToolPaint{.canvas = [this] { return canvas_; },
                                    .base = canvasFile_,
                                    .picture = ToolPaint::fixed(paintFile_),
                                    .type = DRAWTYPE::Copy,
                                    .radius = 6,
                                    .isAuto = true};
        }
        addTool(brush);
        addTool({.names = {"ping"}, .use = 2});
        // One definition serves both nodes, and its dropPath names the second of them.
        addTool({.names = {"gao", "gaotou"}, .dropPath = "tool1/gaotou", .resetTools = true});
        addTool({.names = {"last"}});
        // Counts the times it is asked, not the refusals: the first call makes it 1 and answers
        // false, the second makes it 2 and answers true, as later ones do.
        addTool({.names = {"refuse"}, .allow = [this](engine::Node*) { return ++refusals > 1; }});
        addTap({.names = {"he_guan", "he_kai", "xiang_guan", "xiang_kai"},
                .resetTools = false,
                .feedback = ToolTapFeedback::None,
                .action = [this](engine::Node* n) { onDecodeHeZiState(n); }});
        addTap({.action = [this](engine::Node*) { ++taps; }});

        setMaxPage(pages_);
        onInitPage(false);
    }

    // Counts the call without passing it on to the base class, unlike onToolClick().
    void onDecodePage() override { ++pageChanges; }
    // Counted before the base class handles the touch, so clicks includes those it does nothing
    // with.
    void onToolClick(engine::Touch* touch) override {
        ++clicks;
        MoveToolView::onToolClick(touch);
    }

    engine::Node* node(const std::string& path) const { return getToolNode(path); }

    int lifted = 0, dropped = 0, taps = 0, clicks = 0, pageChanges = 0, refusals = 0;

private:
    FixtureTray() = default;
    int pages_ = 3;
    // The tray neither adds nor retains it here, so it must outlive the brush's use of it.
    engine::Sprite* canvas_ = nullptr;  // child of the scene
    std::string canvasFile_, paintFile_;
};

// The tray on stage (below the effect layer), settled after its entrance scroll.
class TrayTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed gives code that draws from lrand48() the same numbers in each test.
        srand48(3);
        // These trays stand still after their entrance; the page hint has a test of its own.
        MoveToolView::setPageHintDue(false);
    }
    void TearDown() override {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
        GameTest::TearDown();
    }

    FixtureTray* stage(int pages = 3, engine::Sprite* canvas = nullptr, std::string canvasFile = {},
                       std::string paintFile = {}) {
        FixtureTray* t = FixtureTray::create(pages, canvas, std::move(canvasFile),
                                             std::move(paintFile));
        scene()->addChild(t);
        scene()->addChild(LumoEffectLayer::getInstance());
        // Allows 0.2 s for each page and 0.1 s to spare: 0.7 s for three pages.
        advance(double(pages) * 0.2 + 0.1);
        return t;
    }

    // An opaque picture file of one grey, in a folder of this process.
    std::string picture(const std::string& name, int w, int h, uint8_t grey) {
        if (dir_.empty()) {
            // The process id keeps test processes running side by side out of each other's folder.
            dir_ = std::filesystem::temp_directory_path() /
                   ("lumo-tray-test-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir_);
        }
        // The grey fills all four bytes of a pixel, then the loop sets each fourth one, the alpha,
        // to 255: a 2 x 1 picture has its alpha at 3 and 7.
        std::vector<uint8_t> px(size_t(w) * h * 4, grey);
        for (size_t i = 3; i < px.size(); i += 4)
            px[i] = 255;
        const std::string path = (dir_ / (name + ".png")).string();
        engine::Image::createWithRGBA(w, h, px.data())->saveToFile(path);
        return path;
    }

    engine::EventDispatcher& touches() { return director()->getEventDispatcher(); }
    void down(float x, float y) { touches().touchBegan(engine::Vec2(x, y)); }
    void move(float x, float y) { touches().touchMoved(engine::Vec2(x, y)); }
    void up(float x, float y) { touches().touchEnded(engine::Vec2(x, y)); }

    // The dragged copy on the effect layer, or null.
    engine::Node* copyOnLayer() const {
        return LumoEffectLayer::getInstance()->getChildByName(LumoEffectLayer::kDropViewName);
    }

    // Stays empty until picture() first needs a folder; TearDown() then has nothing to remove.
    std::filesystem::path dir_;
};

}  // namespace tray_fixture
