#pragma once
// The girl's dress-up screen: the girl, with the face made up on her make-up screen and the
// clothes of the look record, floats gently in the dressing room; the tray's category
// buttons open one item list at a time, and every item chosen is put on her. Entering the
// screen reaches the dress-up step (trophy 3, map step 4).

#include <span>
#include <string_view>

#include "scenes/dressup/SaveFaceView.h"
#include "scenes/dressup/WardrobeListView.h"

namespace lumo {

// The girl's lists, by the value the tray asks for.
enum class DRESS_UP_LIST : int {
    TouFa = 1,
    TouShi = 2,
    XiangLian = 3,
    ErHuan = 4,
    QunZi = 5,
    LianYiQun = 6,
    WeiBa = 7,
    ShouChi = 8,
};

// What each of her lists holds and what its icons write.
std::span<const WardrobeListRow> girlDressUpRows();

class DressUpToolView;

class DressUpView : public SaveFaceView {
public:
    static constexpr float kBobSeconds = 2.0f;  // each way
    static constexpr float kBobHeight = 10.0f;  // design units

    static DressUpView* create();

    void onRun() override;
    // Opens (rebuilds) the item list of `list`.
    void onAddList(int list);
    void onAddList(DRESS_UP_LIST list) { onAddList(static_cast<int>(list)); }

    // The list a tray button opens; null for another node.
    [[nodiscard]] const WardrobeListRow* rowOfButton(std::string_view button) const;
    [[nodiscard]] WardrobeListView* getListView() const { return list_; }
    [[nodiscard]] DressUpToolView* getToolView() const { return tray_; }

    [[nodiscard]] const char* typeName() const override { return "DressUpView"; }

protected:
    DressUpView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;

private:
    WardrobeListView* list_ = nullptr;  // child
    DressUpToolView* tray_ = nullptr;  // child
};

// A node bobbing up and down by `height` for ever, `seconds` each way.
void bobForever(engine::Node* node, float height, float seconds);

}  // namespace lumo
