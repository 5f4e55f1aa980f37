#include "scenes/makeup/MakeUpListView.h"

#include <string>

#include "app/LumoReaderManager.h"
#include "engine/scene/Sprite.h"
#include "paint/LumoDrawManager.h"
#include "scenes/makeup/MakeUpAssets.h"
#include "scenes/makeup/MakeUpToolView.h"
#include "scenes/makeup/MakeUpView.h"
#include "state/LumoData.h"

namespace lumo {

namespace a = assets;

namespace {

LumoData* data() {
    return LumoData::getInstance();
}

// The four eyebrow lists share one set of pictures, and so do the four lash lists; they
// differ in the family the locks know them by and in the pencil or brush they colour.
const MakeUpListRow kRows[] = {
    {MAKE_UP_LIST::YanJing, "2/2/tongkong_ui", 12, "icon_yanjing",
     [](int v) { data()->setYanJing(v); }, 2},
    {MAKE_UP_LIST::MeiMao1, "2/2/meimao_ui", 6, "icon_meimao1",
     [](int v) { data()->setMeiMao1(v); }, 1, "meimao1", "meimao", a::kBrowBase},
    {MAKE_UP_LIST::MeiMao2, "2/2/meimao_ui", 6, "icon_meimao2",
     [](int v) { data()->setMeiMao2(v); }, 1, "meimao2", "meimao", a::kBrowBase},
    {MAKE_UP_LIST::MeiMao3, "2/2/meimao_ui", 6, "icon_meimao3",
     [](int v) { data()->setMeiMao3(v); }, 1, "meimao3", "meimao", a::kBrowBase},
    {MAKE_UP_LIST::MeiMao4, "2/2/meimao_ui", 6, "icon_meimao4",
     [](int v) { data()->setMeiMao4(v); }, 1, "meimao4", "meimao", a::kBrowBase},
    {MAKE_UP_LIST::YanYing, "2/2/yanying_ui", 12, "icon_yanying",
     [](int v) { data()->setYanYing(v); }, 1, "yanying", "yanying", a::kShadowBase},
    {MAKE_UP_LIST::YanXian, "2/2/yanxian_ui", 12, "icon_yanxian",
     [](int v) { data()->setYanXian(v); }, 1, "yanxian", "yanxian", a::kLinerBase},
    {MAKE_UP_LIST::JieMao1, "2/2/jiema0_ui", 6, "icon_jiemao1",
     [](int v) { data()->setJieMao1(v); }, 1, "jiemao1", "jiemao", a::kLashBase},
    {MAKE_UP_LIST::JieMao2, "2/2/jiema0_ui", 6, "icon_jiemao2",
     [](int v) { data()->setJieMao2(v); }, 1, "jiemao2", "jiemao", a::kLashBase},
    {MAKE_UP_LIST::JieMao3, "2/2/jiema0_ui", 6, "icon_jiemao3",
     [](int v) { data()->setJieMao3(v); }, 1, "jiemao3", "jiemao", a::kLashBase},
    {MAKE_UP_LIST::JieMao4, "2/2/jiema0_ui", 6, "icon_jiemao4",
     [](int v) { data()->setJieMao4(v); }, 1, "jiemao4", "jiemao", a::kLashBase},
    {MAKE_UP_LIST::TouFa, "2/2/toufa_ui", 10, "icon_toufa", [](int v) { data()->setTouFa(v); },
     10},
};

}  // namespace

const MakeUpListRow* makeUpListRow(int list) {
    for (const MakeUpListRow& row : kRows) {
        if (static_cast<int>(row.list) == list)
            return &row;
    }
    return nullptr;
}

MakeUpListView* MakeUpListView::create() {
    return engine::finishCreate(new (std::nothrow) MakeUpListView());
}

void MakeUpListView::onRun() {
    engine::Node* ui = LumoReaderManager::getNodeFromStudio(std::string(a::kMakeUpListLayout),
                                                            ALIGNTYPE::BottomRight, SCALETYPE::Small);
    setUINode(ui);
    addChild(ui);
}

void MakeUpListView::onAddList(MAKE_UP_LIST list) {
    if (list == current_)
        return;
    current_ = list;
    const MakeUpListRow* row = makeUpListRow(static_cast<int>(list));
    if (!row) {
        // No icons are made for a hidden list; the last set goes with the next one.
        onListVisible(false);
        return;
    }
    auto icon = [&](int n, const std::string& picture) {
        MakeUpListIconView* i = MakeUpListIconView::create();
        i->setName(MakeUpListIconView::kName);
        i->setTag(n);
        if (n > 0)
            i->setIconName(std::string(row->iconName));
        i->setIconNum(n);
        i->setIconStyle(static_cast<int>(list));
        i->setListView(this);
        i->addFile(picture);
        return engine::RefPtr<LumoListIconView>(i);
    };
    Icons icons;
    icons.push_back(icon(0, std::string(a::kMakeUpClearIcon)));
    for (int n = 1; n <= row->items; ++n)
        icons.push_back(icon(n, SaveFaceView::numberedPicture(row->picturePrefix, n)));
    addIconView(std::move(icons), LIST_DIRECTION::Vertical);
    onListVisible(true);
    onRunEndSlideStart();
}

MakeUpListIconView* MakeUpListIconView::create() {
    return engine::finishCreate(new (std::nothrow) MakeUpListIconView());
}

void MakeUpListIconView::onClick() {
    const MakeUpListRow* row = makeUpListRow(getIconStyle());
    engine::Node* list = getListView();
    auto* screen = list ? dynamic_cast<MakeUpView*>(list->getParent()) : nullptr;
    if (!row || !screen)
        return;
    const int n = getIconNum();
    row->set(n > 0 ? n : row->startValue);
    if (row->list == MAKE_UP_LIST::YanJing) {
        screen->addYanJing(true);
        return;
    }
    if (row->list == MAKE_UP_LIST::TouFa) {
        screen->addTouFa(n > 0);
        return;
    }
    MakeUpToolView* tray = screen->getToolView();
    if (n > 0) {
        if (tray)
            tray->onForeverJumpTool(std::string(row->tool));
    } else if (auto* layer = dynamic_cast<engine::Sprite*>(screen->getFaceLayer(row->layer))) {
        // The layer gets its blank picture back, and so does the painting engine's copy of
        // it that the strokes are drawn on.
        layer->setTexture(std::string(row->blank));
        LumoDrawManager::getInstance()->onClearDrawImage(std::string(row->blank));
    }
    if (tray)
        tray->onAddTip(row->tool);
}

}  // namespace lumo
