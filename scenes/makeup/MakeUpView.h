#pragma once
// The girl's make-up screen: her face as a stack of make-up layers ("makeup.csb") in the
// make-up room, her eye colour and hair from the look record, the tool tray that paints the
// layers, and one item list showing the choices of the tool last picked. Leaving the screen
// captures the face with everything painted on it (SaveFaceView::onSaveFace).

#include "app/LumoScreenManager.h"
#include "scenes/dressup/SaveFaceView.h"
#include "scenes/makeup/MakeUpListView.h"

namespace lumo {

class MakeUpToolView;

class MakeUpView : public SaveFaceView, public LumoFaceSaver {
public:
    static constexpr float kTallScreenLift = 70.f;  // design units, on tall screens
    static constexpr int kTrophy = 2;
    static constexpr int kMapStep = 3;

    static MakeUpView* create();

    void onRun() override;
    // The eye colour of the record in "face"/"yanjing"; with `effect` the sparkle on them.
    void addYanJing(bool effect);
    // The front and back hair of the record; with `effect` the sparkle on the face.
    void addTouFa(bool effect);
    // Shows the list of `list` (or hides it).
    void onAddList(MAKE_UP_LIST list);

    void saveLeavingFace() override { onSaveFace(); }

    // The layer `name` of the face ("meimao", "yanjing", ...); null if none.
    [[nodiscard]] engine::Node* getFaceLayer(std::string_view name) const;
    [[nodiscard]] MakeUpListView* getListView() const { return listView_; }
    [[nodiscard]] MakeUpToolView* getToolView() const { return toolView_; }

    [[nodiscard]] const char* typeName() const override { return "MakeUpView"; }

protected:
    MakeUpView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;

private:
    MakeUpListView* listView_ = nullptr;  // children
    MakeUpToolView* toolView_ = nullptr;
};

}  // namespace lumo
