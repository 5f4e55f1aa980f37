#pragma once
// The base of the make-up, dress-up and show screens. It carries the made-up face from a
// make-up screen to the later screens, and it dresses the characters from the look record.
//
// The face: leaving a make-up screen draws its "face" node (a direct child of the UI node)
// with everything painted on it into a window-sized off-screen picture kept by LumoData;
// the later screens put that picture into "girl"/"face" (or "prince"/"face") in place of the
// face of their own layout.
//
// The wardrobe: one method per kind of item rebuilds that item's containers under "girl" or
// "prince" from the value in LumoData (0 or less: no item). Called with a list icon, the
// method first lets a copy of the icon fly onto the character and rebuilds when it lands.
//
// Numbered files: a prefix "3/1/toushi" with item N names "3/1/toushiN.png"; a skeleton
// prefix "dragonbone/dressup_girl/qunzi" with N names ".../qunziN/qunziN.json" and the atlas
// ".../qunziN/texture.json".

#include <string>
#include <string_view>

#include "app/LumoBaseView.h"

namespace engine {
class RenderTexture;
}

namespace lumo {

class LumoData;

class SaveFaceView : public LumoBaseView {
public:
    // Seconds of the flying icon: the flight, and each half turn of its two turns.
    static constexpr float kFlyTime = 0.6f;
    static constexpr float kHalfTurnTime = 0.15f;
    // The sparkle that hand-held items carry.
    static constexpr std::string_view kGlitterParticles = "guang.plist";

    // The numbered-file rule.
    static std::string numberedPicture(std::string_view prefix, int n);
    static std::string numberedSkeleton(std::string_view prefix, int n);
    static std::string numberedAtlas(std::string_view prefix, int n);

    // Capture the screen's "face" into the girl's or the prince's saved face (replacing the
    // one before). Nothing happens when the screen has no "face".
    void onSaveFace();
    void onSavePrinceFace();
    // Put the saved face into "girl"/"face" or "prince"/"face"; without a saved face the
    // layout's own face stays.
    void onAddSaveFace();
    void onAddSavePrinceFace();

    // A copy of the list icon's picture flies from `from` (window point) to `target` on the
    // effect layer, turning twice, then the wardrobe method of `kind` rebuilds the item.
    void addListIcon(engine::Node* target, engine::Node* icon, const engine::Vec2& from,
                     std::string_view kind);

    // The wardrobe. With an icon (a LumoListIconView): the flight, then the rebuild. Without
    // (null): the rebuild now, and with `effect` the dress-up sparkle on the item's main
    // container when an item is shown.
    void addTouFa(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addTouShi(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addErHuan(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addXiangLian(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addLianYiQun(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addQunZi(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addShouChi(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addWeiBa(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addPrinceTouFa(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addPrinceTouShi(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addPrinceYiFu(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addPrinceShouChi(bool effect, engine::Node* icon, const engine::Vec2& from);
    void addPrinceWeiBa(bool effect, engine::Node* icon, const engine::Vec2& from);

    // The wardrobe method of a kind ("toufa", "prince_yifu", ...); false for an unknown kind.
    bool addItem(std::string_view kind, bool effect, engine::Node* icon, const engine::Vec2& from);
    // Every item of the girl, or of the prince, built from the record without sparkle.
    void addGirlWardrobe();
    void addPrinceWardrobe();

    // The node at `path` ("girl/toufa_qian") below the UI node; null, with one log line
    // naming the screen's layout, when there is none.
    [[nodiscard]] engine::Node* findUINode(std::string_view path) const;

    [[nodiscard]] const char* typeName() const override { return "SaveFaceView"; }

protected:
    SaveFaceView() = default;
    // The layout the UI node was loaded from, for the log of a missing node.
    [[nodiscard]] virtual std::string_view layoutFile() const { return typeName(); }

private:
    void saveFace(engine::RenderTexture* (LumoData::*get)() const,
                  void (LumoData::*set)(engine::RenderTexture*));
    void addSavedFace(std::string_view character, engine::RenderTexture* face);
};

}  // namespace lumo
