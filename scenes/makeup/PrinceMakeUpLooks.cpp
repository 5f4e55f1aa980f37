#include "scenes/makeup/PrinceMakeUpLooks.h"

#include "scenes/dressup/SaveFaceView.h"
#include "scenes/makeup/PrinceMakeUpAssets.h"

namespace lumo {

namespace {

namespace a = assets;
using L = PRINCE_MAKE_UP_LIST;
using D = LumoData;

constexpr float kPencilTurn = 30, kBrushTurn = 15;

// The four brow lists share one set of icons, and so do the four lash lists; the pencils'
// tips are numbered from the other end.
constexpr PrinceMakeUpRow kRows[] = {
    {L::YanJing, "5/2/tongkong_ui", 12, "icon_prince_yanjing", &D::getPrinceYanJing,
     &D::setPrinceYanJing},
    {L::MeiMao1, "5/2/meimao_ui", 6, "icon_prince_meimao1", &D::getPrinceMeiMao1,
     &D::setPrinceMeiMao1, "meimao1", "meimao", a::kPrinceBrowBase, "5/3/meimao1_", "5/1/mei4_",
     kPencilTurn},
    {L::MeiMao2, "5/2/meimao_ui", 6, "icon_prince_meimao2", &D::getPrinceMeiMao2,
     &D::setPrinceMeiMao2, "meimao2", "meimao", a::kPrinceBrowBase, "5/3/meimao2_", "5/1/mei3_",
     kPencilTurn},
    {L::MeiMao3, "5/2/meimao_ui", 6, "icon_prince_meimao3", &D::getPrinceMeiMao3,
     &D::setPrinceMeiMao3, "meimao3", "meimao", a::kPrinceBrowBase, "5/3/meimao3_", "5/1/mei2_",
     kPencilTurn},
    {L::MeiMao4, "5/2/meimao_ui", 6, "icon_prince_meimao4", &D::getPrinceMeiMao4,
     &D::setPrinceMeiMao4, "meimao4", "meimao", a::kPrinceBrowBase, "5/3/meimao4_", "5/1/mei1_",
     kPencilTurn},
    {L::JieMao1, "5/2/jiemao_ui", 6, "icon_prince_jiemao1", &D::getPrinceJieMao1,
     &D::setPrinceJieMao1, "jiemao1", "jiemao", a::kPrinceLashBase, "5/3/jiemao1_", "5/1/jie1_",
     kBrushTurn},
    {L::JieMao2, "5/2/jiemao_ui", 6, "icon_prince_jiemao2", &D::getPrinceJieMao2,
     &D::setPrinceJieMao2, "jiemao2", "jiemao", a::kPrinceLashBase, "5/3/jiemao2_", "5/1/jie2_",
     kBrushTurn},
    {L::JieMao3, "5/2/jiemao_ui", 6, "icon_prince_jiemao3", &D::getPrinceJieMao3,
     &D::setPrinceJieMao3, "jiemao3", "jiemao", a::kPrinceLashBase, "5/3/jiemao3_", "5/1/jie3_",
     kBrushTurn},
    {L::JieMao4, "5/2/jiemao_ui", 6, "icon_prince_jiemao4", &D::getPrinceJieMao4,
     &D::setPrinceJieMao4, "jiemao4", "jiemao", a::kPrinceLashBase, "5/3/jiemao4_", "5/1/jie4_",
     kBrushTurn},
    {L::TouFa, "5/2/toufa_ui", 6, "icon_prince_toufa", &D::getPrinceTouFa, &D::setPrinceTouFa},
};

std::string numbered(const PrinceMakeUpRow* row, std::string_view prefix) {
    return row ? SaveFaceView::numberedPicture(prefix, (LumoData::getInstance()->*row->get)())
               : std::string();
}

}  // namespace

std::span<const PrinceMakeUpRow> princeMakeUpRows() {
    return kRows;
}

const PrinceMakeUpRow* princeMakeUpRow(int list) {
    for (const PrinceMakeUpRow& row : kRows) {
        if (static_cast<int>(row.list) == list)
            return &row;
    }
    return nullptr;
}

const PrinceMakeUpRow* princeMakeUpTool(std::string_view tool) {
    for (const PrinceMakeUpRow& row : kRows) {
        if (!row.tool.empty() && row.tool == tool)
            return &row;
    }
    return nullptr;
}

PRINCE_MAKE_UP_LIST princeMakeUpListOfTool(std::string_view tool) {
    constexpr std::string_view kBottle = "ping";  // a lash brush's bottle opens its list too
    if (tool.ends_with(kBottle) && tool.starts_with("jiemao"))
        tool.remove_suffix(kBottle.size());
    if (const PrinceMakeUpRow* row = princeMakeUpTool(tool))
        return row->list;
    if (tool == "yanjing_guan")
        return L::YanJing;
    if (tool == "toufa")
        return L::TouFa;
    return L::None;  // "yanjing_kai" shuts the box and the list
}

std::string princeTipPicture(std::string_view tool) {
    const PrinceMakeUpRow* row = princeMakeUpTool(tool);
    return numbered(row, row ? row->tipPrefix : std::string_view());
}

std::string princeColourPicture(std::string_view tool) {
    const PrinceMakeUpRow* row = princeMakeUpTool(tool);
    return numbered(row, row ? row->colourPrefix : std::string_view());
}

}  // namespace lumo
