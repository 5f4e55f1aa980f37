#pragma once
// The prince's dress-up screen: the prince with the face saved on his make-up screen and
// the wardrobe of the look record, floating gently and blinking; a tray of five category
// buttons without pages opens one item list at a time (the wardrobe list with the prince's
// table). His step is gated by the store: trophy 6 and map step 7 open once map step 6 is
// bought.

#include <span>

#include "framework/ToolView.h"
#include "scenes/dressup/SaveFaceView.h"
#include "scenes/dressup/WardrobeListView.h"

namespace lumo {

// The prince's categories: hair, crown, clothes, tail, hand-held item.
enum class PRINCE_DRESS_UP_LIST : int {
    TouFa = 1,
    TouShi = 2,
    YiFu = 3,
    WeiBa = 4,
    ShouChi = 5,
};

// What each category lists and what its icons write.
std::span<const WardrobeListRow> princeDressUpRows();

class PrinceDressUpToolView : public ToolView {
public:
    static PrinceDressUpToolView* create();
    void onRun() override;

    [[nodiscard]] const char* typeName() const override { return "PrinceDressUpToolView"; }

protected:
    PrinceDressUpToolView() = default;
};

class PrinceDressUpView : public SaveFaceView {
public:
    static constexpr int kTrophy = 6;
    static constexpr int kNextStep = 7;
    static constexpr float kFloatHeight = 10.f;  // design units up and down
    static constexpr float kFloatSeconds = 2.f;  // each way
    static constexpr float kBlinkOpen = 1.5f;    // seconds the eyes stay open
    static constexpr float kBlinkShut = 0.1f;    // seconds a blink lasts

    static PrinceDressUpView* create();

    void onRun() override;
    // Shows the list of `list` (a PRINCE_DRESS_UP_LIST value).
    void onAddList(PRINCE_DRESS_UP_LIST list);
    void onAddList(int list);
    // The eyelids "prince"/"yanpi" blink for ever.
    void onEye();
    // The store's gate of the step, or the step at once when it is bought.
    void onOpenLock();
    // Trophy 6, then map step 7.
    void onOpenStep();

    [[nodiscard]] WardrobeListView* getListView() const { return listView_; }
    [[nodiscard]] PrinceDressUpToolView* getToolView() const { return toolView_; }

    [[nodiscard]] const char* typeName() const override { return "PrinceDressUpView"; }

protected:
    PrinceDressUpView() = default;
    [[nodiscard]] std::string_view layoutFile() const override;

private:
    WardrobeListView* listView_ = nullptr;  // children
    PrinceDressUpToolView* toolView_ = nullptr;
};

}  // namespace lumo
