#pragma once
// The girl's make-up screen: her face as a stack of make-up layers ("makeup.csb") in the
// make-up room, her eye colour and hair from the look record, the tool tray that paints the
// layers, and one item list showing the choices of the tool last picked (her tables:
// MakeUpLooks.h). Leaving the screen captures the face with everything painted on it
// (SaveFaceView::onSaveFace).

#include "scenes/makeup/MakeUpBaseView.h"
#include "scenes/makeup/MakeUpLooks.h"

namespace lumo {

class MakeUpView : public MakeUpBaseView {
public:
    static constexpr int kTrophy = 2;
    static constexpr int kMapStep = 3;

    static MakeUpView* create();

    void onRun() override;
    // The eye colour of the record in "face"/"yanjing"; with `effect` the sparkle on them.
    void addYanJing(bool effect) override;
    // The front and back hair of the record; with `effect` the sparkle on the face.
    void addTouFa(bool effect) override;
    // Shows the list of `list` (or hides it).
    using MakeUpBaseView::onAddList;
    void onAddList(MAKE_UP_LIST list) { onAddList(static_cast<int>(list)); }

    void saveLeavingFace() override { onSaveFace(); }

    [[nodiscard]] const char* typeName() const override { return "MakeUpView"; }

protected:
    MakeUpView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;
};

}  // namespace lumo
