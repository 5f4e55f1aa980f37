#pragma once
// The prince's make-up screen: his face as make-up layers ("prince_makeup.csb": eyes, brows,
// lashes, the blinking lids) in his dressing room, his eye colour and hair from the look
// record, and the make-up tray and list built from his tables (PrinceMakeUpLooks.h). His
// step is gated by the store: trophy 5 and map step 6 open once map step 5 is bought.
// Leaving captures his face, with open eyes, for his dress-up and the show.

#include "scenes/makeup/MakeUpBaseView.h"
#include "scenes/makeup/PrinceMakeUpLooks.h"

namespace lumo {

class PrinceMakeUpView : public MakeUpBaseView {
public:
    static constexpr int kTrophy = 5;
    static constexpr int kNextStep = 6;

    static PrinceMakeUpView* create();

    void onRun() override;
    // His eye colour in "face"/"yanjing", at the container's origin; with `effect` the
    // sparkle on them.
    void addYanJing(bool effect) override;
    // His hair picture in "toufa", at the container's origin; with `effect` the sparkle on
    // it.
    void addTouFa(bool effect) override;
    using MakeUpBaseView::onAddList;
    void onAddList(PRINCE_MAKE_UP_LIST list) { onAddList(static_cast<int>(list)); }
    // The lids "face"/"yanpi" blink for ever, as on his dress-up.
    void onEye();
    // The store's gate of the step, or the step at once when it is bought.
    void onOpenLock();
    // Trophy 5, then map step 6.
    void onOpenStep();

    // The face is captured with the eyes open, whatever the blink.
    void saveLeavingFace() override;

    [[nodiscard]] const char* typeName() const override { return "PrinceMakeUpView"; }

protected:
    PrinceMakeUpView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;
};

}  // namespace lumo
