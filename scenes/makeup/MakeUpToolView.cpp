#include "scenes/makeup/MakeUpToolView.h"

#include <array>
#include <string>

#include "economy/LumoLockManager.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpView.h"
#include "state/LumoData.h"

namespace lumo {

namespace a = assets;

namespace {

std::string str(std::string_view s) {
    return std::string(s);
}

LumoData* data() {
    return LumoData::getInstance();
}

constexpr int kBrushRadius = 25;
constexpr int kBlushRadius = 40;
constexpr int kBlushPotOffset = 10;  // a blusher pot's tag is its brush's plus this
constexpr float kLipstickTurn = -30.f;

// The pencils and lash brushes: tool name, its page, its list, the layer it paints, the
// prefixes of its colour picture and tip picture, its look value, the copy's turn at lift.
struct Brush {
    const char* name;
    const char* page;
    MAKE_UP_LIST list;
    std::string_view layer;
    std::string_view base;
    const char* colourPrefix;
    const char* tipPrefix;
    int (LumoData::*value)() const;
    float rotation;
};

const Brush kBrushes[] = {
    {"meimao1", "tool2", MAKE_UP_LIST::MeiMao1, "meimao", a::kBrowBase, "2/3/meiamo1_", "2/1/mei1_", &LumoData::getMeiMao1, 30},
    {"meimao2", "tool2", MAKE_UP_LIST::MeiMao2, "meimao", a::kBrowBase, "2/3/meiamo2_", "2/1/mei2_", &LumoData::getMeiMao2, 30},
    {"meimao3", "tool2", MAKE_UP_LIST::MeiMao3, "meimao", a::kBrowBase, "2/3/meiamo3_", "2/1/mei3_", &LumoData::getMeiMao3, 30},
    {"meimao4", "tool2", MAKE_UP_LIST::MeiMao4, "meimao", a::kBrowBase, "2/3/meiamo4_", "2/1/mei4_", &LumoData::getMeiMao4, 30},
    {"jiemao1", "tool3", MAKE_UP_LIST::JieMao1, "jiemao", a::kLashBase, "2/3/jiemao1_", "2/1/jie1_", &LumoData::getJieMao1, 15},
    {"jiemao2", "tool3", MAKE_UP_LIST::JieMao2, "jiemao", a::kLashBase, "2/3/jiemao2_", "2/1/jie2_", &LumoData::getJieMao2, 15},
    {"jiemao3", "tool3", MAKE_UP_LIST::JieMao3, "jiemao", a::kLashBase, "2/3/jiemao3_", "2/1/jie3_", &LumoData::getJieMao3, 15},
    {"jiemao4", "tool3", MAKE_UP_LIST::JieMao4, "jiemao", a::kLashBase, "2/3/jiemao4_", "2/1/jie4_", &LumoData::getJieMao4, 15},
    {"yanying", "tool4", MAKE_UP_LIST::YanYing, "yanying", a::kShadowBase, "2/3/yanying", "2/1/yanying_j", &LumoData::getYanYing, 60},
    {"yanxian", "tool4", MAKE_UP_LIST::YanXian, "yanxian", a::kLinerBase, "2/3/yanxian", "2/1/yanxian_j", &LumoData::getYanXian, 60},
};

const Brush* brushOf(std::string_view name) {
    for (const Brush& b : kBrushes) {
        if (name == b.name)
            return &b;
    }
    return nullptr;
}

std::string tipOf(const Brush* b) {
    return b ? SaveFaceView::numberedPicture(b->tipPrefix, (data()->*b->value)()) : std::string();
}

// The blank pictures of the painted layers, made blank again when the tray goes.
constexpr std::string_view kBases[] = {a::kBrowBase,  a::kLinerBase, a::kShadowBase,
                                       a::kLashBase,  a::kBlushBase, a::kLipBase};

}  // namespace

MakeUpToolView* MakeUpToolView::create() {
    MakeUpToolView* tray = new (std::nothrow) MakeUpToolView();
    if (tray) {
        tray->setIsVertical(false);
        tray->setDropType(TOOL_DROP_TYPE::Distance);
        tray->setCurrentPage(1);
        tray->setLastPage(1);
    }
    return engine::finishCreate(tray);
}

MakeUpView* MakeUpToolView::screen() const {
    return dynamic_cast<MakeUpView*>(getParent());
}

engine::Sprite* MakeUpToolView::layer(std::string_view name) const {
    MakeUpView* s = screen();
    return s ? dynamic_cast<engine::Sprite*>(s->getFaceLayer(name)) : nullptr;
}

void MakeUpToolView::askList(MAKE_UP_LIST list) const {
    if (MakeUpView* s = screen())
        s->onAddList(list);
}

void MakeUpToolView::onRun() {
    loadToolLayout(str(a::kMakeUpToolLayout), ALIGNTYPE::Bottom, SCALETYPE::FullX);
    setMaxPage(kPages);
    onInitPage(false);
    onDecodeHeZiState(nullptr);
    for (const Brush& b : kBrushes)
        onAddTip(b.name);
    if (engine::Node* root = getToolRoot()) {
        for (engine::Node* group : root->getChildren()) {
            for (engine::Node* tool : group->getChildren())
                LumoLockManager::getInstance()->addNodeLock(tool);
        }
    }
    addSkinTools();
    addPaintTools();
    addTaps();
}

void MakeUpToolView::addSkinTools() {
    struct Skin {
        const char* bottle;
        const char* applicator;
        std::string_view particles;
        engine::Vec2 at;
        std::optional<float> rotation;
    };
    const Skin skins[] = {
        {"fendiping", "fendi", a::kMakeUpFoundationParticles, {0.3f, 0.73f}, 40.f},
        {"geliping", "geli", a::kMakeUpPrimerParticles, {0.5f, 0.5f}, std::nullopt},
        {"ccping", "cc", a::kMakeUpCreamParticles, {0.5f, 0.5f}, std::nullopt},
    };
    for (const Skin& s : skins) {
        addTool({.names = {s.bottle, s.applicator},
                 .dropPath = std::string("tool1/") + s.applicator,
                 .allow = [this](engine::Node*) {
                     onInitPage(true);  // the tray settles on its page
                     return true;
                 },
                 .rotation = s.rotation,
                 .particles = {{str(s.particles), s.at, -1}},
                 .loopSound = str(a::kMakeUpSkinSound)});
    }
}

void MakeUpToolView::addPaintTools() {
    for (const Brush& b : kBrushes) {
        const Brush* brush = &b;
        const bool pencil = b.list >= MAKE_UP_LIST::MeiMao1 && b.list <= MAKE_UP_LIST::MeiMao4;
        addTool({.names = {b.name},
                 .allow = [this, brush, pencil](engine::Node*) {
                     if (pencil)
                         askList(brush->list);
                     return true;
                 },
                 .resetTools = true,
                 .rotation = b.rotation,
                 .paint = ToolPaint{.canvas = [this, brush] { return layer(brush->layer); },
                                    .base = str(b.base),
                                    .picture = [brush](engine::Node*) {
                                        return SaveFaceView::numberedPicture(
                                            brush->colourPrefix, (data()->*brush->value)());
                                    },
                                    .radius = kBrushRadius,
                                    .tip = ToolPaint::tipAt(-0.5f, 0.5f),
                                    .sound = str(a::kMakeUpBrushSound)},
                 .onLifted = [brush](engine::Node* dropNode, engine::Sprite* copy) {
                     engine::Node* tou = dropNode->getChildByName("tou");
                     engine::Sprite* tip = engine::Sprite::create(tipOf(brush));
                     if (tou && tip && copy) {
                         tip->setPosition(tou->getPosition());
                         copy->addChild(tip);
                     }
                 }});
    }
    // A blusher pot lifts its brush: the sibling "saihong" whose tag is the pot's minus 10.
    // A pot without one lifts nothing.
    addTool({.names = {"saihongping", "saihong"},
             .findDropNode = [](engine::Node* touched) -> engine::Node* {
                 if (touched->getName() == "saihong")
                     return touched;
                 engine::Node* group = touched->getParent();
                 if (!group)
                     return nullptr;
                 for (engine::Node* n : group->getChildren()) {
                     if (n->getName() == "saihong" &&
                         n->getTag() == touched->getTag() - kBlushPotOffset)
                         return n;
                 }
                 return nullptr;
             },
             .resetTools = true,
             .rotation = 25.f,
             .paint = ToolPaint{.canvas = [this] { return layer("saihong"); },
                                .base = str(a::kBlushBase),
                                .picture = [](engine::Node* brush) {
                                    return SaveFaceView::numberedPicture(a::kBlushPrefix,
                                                                         brush->getTag());
                                },
                                .radius = kBlushRadius,
                                .tip = ToolPaint::tipAt(-0.15f, 0.33f),
                                .sound = str(a::kMakeUpBrushSound)}});
    addTool({.names = {"kouhong"},
             .resetTools = true,
             .turnTo = kLipstickTurn,
             .paint = ToolPaint{.canvas = [this] { return layer("kouhong"); },
                                .base = str(a::kLipBase),
                                .picture = [](engine::Node* lipstick) {
                                    return SaveFaceView::numberedPicture(a::kLipPrefix,
                                                                         lipstick->getTag());
                                },
                                .radius = kBrushRadius,
                                .tip =
                                    [](const engine::Sprite& copy, engine::Vec2 finger) {
                                        const float hs =
                                            0.5f * copy.getContentSize().height * copy.getScale();
                                        return engine::Vec2(finger.x - hs * 0.4823479f,
                                                            finger.y + hs * 0.8084488f);
                                    },
                                .sound = str(a::kMakeUpBrushSound)},
             .onLifted = [](engine::Node* lipstick, engine::Sprite*) {
                 data()->setKouHong(lipstick->getTag());
             }});
}

void MakeUpToolView::addTaps() {
    auto list = [this](MAKE_UP_LIST l) { return [this, l](engine::Node*) { askList(l); }; };
    for (const Brush& b : kBrushes) {
        const bool lash = b.list >= MAKE_UP_LIST::JieMao1 && b.list <= MAKE_UP_LIST::JieMao4;
        const bool pencil = b.list >= MAKE_UP_LIST::MeiMao1 && b.list <= MAKE_UP_LIST::MeiMao4;
        if (lash || pencil)
            addTap({.names = {b.name}, .feedback = ToolTapFeedback::Raise, .action = list(b.list)});
        if (lash)
            addTap({.names = {std::string(b.name) + "ping"}, .action = list(b.list)});
    }
    addTap({.names = {"yanjing_guan"}, .action = [this](engine::Node* box) {
                askList(MAKE_UP_LIST::YanJing);
                onDecodeHeZiState(box);
            }});
    addTap({.names = {"yanjing_kai"}, .action = [this](engine::Node* box) {
                askList(MAKE_UP_LIST::None);
                onDecodeHeZiState(box);
            }});
    addTap({.names = {"yanxianping"}, .action = list(MAKE_UP_LIST::YanXian)});
    addTap({.names = {"yanyingping"}, .action = list(MAKE_UP_LIST::YanYing)});
    addTap({.names = {"toufa"}, .action = list(MAKE_UP_LIST::TouFa)});
    addTap({});  // any other tool: back to rest and a jump
}

void MakeUpToolView::onDecodePage() {
    onInitTool();
    askList(MAKE_UP_LIST::None);
    onDecodeHeZiState(nullptr);
}

void MakeUpToolView::onExit() {
    for (std::string_view base : kBases)
        LumoDrawManager::getInstance()->onClearDrawImage(str(base));
    MoveToolView::onExit();
}

std::string MakeUpToolView::getMeiBiTou(std::string_view name) const {
    const Brush* b = brushOf(name);
    return b && b->list <= MAKE_UP_LIST::MeiMao4 ? tipOf(b) : std::string();
}

std::string MakeUpToolView::getJieMaoTou(std::string_view name) const {
    const Brush* b = brushOf(name);
    return b && b->list >= MAKE_UP_LIST::JieMao1 && b->list <= MAKE_UP_LIST::JieMao4 ? tipOf(b)
                                                                                    : std::string();
}

std::string MakeUpToolView::getYanYingTou() const {
    return tipOf(brushOf("yanying"));
}

std::string MakeUpToolView::getYanXianTou() const {
    return tipOf(brushOf("yanxian"));
}

void MakeUpToolView::onAddMeiBi(std::string_view name) {
    if (!getMeiBiTou(name).empty())
        onAddTip(name);
}

void MakeUpToolView::onAddJieMao(std::string_view name) {
    if (!getJieMaoTou(name).empty())
        onAddTip(name);
}

void MakeUpToolView::onAddYanYing() {
    onAddTip("yanying");
}

void MakeUpToolView::onAddYanXian() {
    onAddTip("yanxian");
}

void MakeUpToolView::onAddTip(std::string_view tool) {
    const Brush* b = brushOf(tool);
    engine::Node* root = getToolRoot();
    engine::Node* group = b && root ? root->getChildByName(b->page) : nullptr;
    engine::Node* node = group ? group->getChildByName(b->name) : nullptr;
    engine::Node* tou = node ? node->getChildByName("tou") : nullptr;
    if (!tou)
        return;
    tou->removeAllChildren();
    if (engine::Sprite* tip = engine::Sprite::create(tipOf(b)))
        tou->addChild(tip);
}

}  // namespace lumo
