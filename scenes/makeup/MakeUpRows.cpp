/*
 * Searches a screen's rows by list value, by painting tool or by tapped node, and names the
 * picture for a row's current value. The searches run in table order and the first match wins.
 */
#include "scenes/makeup/MakeUpRows.h"

#include "scenes/dressup/SaveFaceView.h"

namespace lumo {

const MakeUpRow* makeUpRowOfList(std::span<const MakeUpRow> rows, int list) {
    for (const MakeUpRow& row : rows) {
        if (row.list == list)
            return &row;
    }
    return nullptr;
}

const MakeUpRow* makeUpRowOfTool(std::span<const MakeUpRow> rows, std::string_view tool) {
    for (const MakeUpRow& row : rows) {
        // Without paints() an empty name would match the eye and hair rows, whose tool is empty.
        if (row.paints() && row.tool == tool)
            return &row;
    }
    return nullptr;
}

int makeUpListOfTap(std::span<const MakeUpRow> rows, std::string_view tool) {
    for (const MakeUpRow& row : rows) {
        // A wand's own tool is left out: "meimao1" gives list 3 and "yanyingping" gives 7, but
        // "yanying" gives no list.
        const bool ownTool = row.tool == tool && (row.choice == MakeUpChoice::Pencil ||
                                                  row.choice == MakeUpChoice::Brush);
        if (ownTool || (!row.opener.empty() && row.opener == tool))
            return row.list;
    }
    return kMakeUpNoList;
}

std::string makeUpPicture(const MakeUpRow* row, std::string_view prefix) {
    return row ? SaveFaceView::numberedPicture(prefix, (LumoData::getInstance()->*row->get)())
               : std::string();
}

}  // namespace lumo
