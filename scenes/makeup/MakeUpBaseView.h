#pragma once
// What the girl's and the prince's make-up screens share: a face of named make-up layers
// from the screen's layout, under it the room, over it the tool tray and one item list
// (both built from the screen's tables, MakeUpRows.h). The list and tray reach the screen
// through this class: the eye colour and the hair are rebuilt from the look record, the
// painted layers found by name. Leaving the screen captures the face (LumoFaceSaver).

#include <span>
#include <string_view>

#include "app/LumoScreenManager.h"
#include "scenes/dressup/SaveFaceView.h"
#include "scenes/makeup/MakeUpRows.h"

namespace lumo {

class MakeUpListView;
class MakeUpToolView;

class MakeUpBaseView : public SaveFaceView, public LumoFaceSaver {
public:
    static constexpr float kTallScreenLift = 70.f;  // design units, on tall screens

    // The eye colour of the record in "face"/"yanjing"; with `effect` a sparkle.
    virtual void addYanJing(bool effect) = 0;
    // The hair of the record; with `effect` a sparkle.
    virtual void addTouFa(bool effect) = 0;
    // Shows the list of `list` (or hides it).
    void onAddList(int list);

    // The layer `name` of the face ("meimao", "yanjing", ...); null if none.
    [[nodiscard]] engine::Node* getFaceLayer(std::string_view name) const;
    [[nodiscard]] MakeUpListView* getListView() const { return listView_; }
    [[nodiscard]] MakeUpToolView* getToolView() const { return toolView_; }

    [[nodiscard]] const char* typeName() const override { return "MakeUpBaseView"; }

protected:
    MakeUpBaseView() = default;

    // The room's animation as the background node.
    void addRoom(std::string_view skeleton, std::string_view atlas);
    // The screen's layout as the UI node, raised on tall screens; then the eyes and hair
    // of the record without sparkle.
    void addFace(std::string_view layout);
    // The tray, then the list above it, hidden.
    void addTrayAndList(const MakeUpTray& tray, std::span<const MakeUpRow> rows);

private:
    MakeUpListView* listView_ = nullptr;  // children
    MakeUpToolView* toolView_ = nullptr;
};

}  // namespace lumo
