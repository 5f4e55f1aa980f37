#pragma once
// The step gate of the prince's three steps: a big padlock over the screen and a store
// panel offering two ways in, 100 coins or a number of rewarded videos (one counter for the
// whole game, stored, never reset). When either succeeds the gate runs its open action and
// goes away. The view sits on the gated screen; its panel sits on the UI layer while it
// shows.
//
// Timeline: invisible for 1.3 s, the padlock pops at 1.5 s, the panel comes at 2.3 s; after
// "close", "buy" or "minigame" the panel hides and the padlock brings it back when touched.

#include <functional>

#include "app/LumoBaseView.h"
#include "engine/core/RefPtr.h"

namespace lumo {

// A gated screen: its map step, the coins that open it, the video count it opens at.
struct StepGate {
    int scene = 0;  // screen value
    int mapStep = 0;
    int coinNum = 0;
    int videoNum = 0;
};

class MiniStoreView : public LumoBaseView {
public:
    static constexpr const char* kViewName = "ministore";
    static constexpr const char* kPadlockNode = "lock";
    static constexpr float kAppearSeconds = 1.3f;
    static constexpr float kPanelSeconds = 1.0f;   // after appearing
    static constexpr float kPadlockSeconds = 1.5f;
    static constexpr float kPopSeconds = 0.5f;
    static constexpr float kHideSeconds = 1.4f;
    static constexpr float kVideoDelay = 0.3f;

    // The gates of the prince's spa (7), make-up (8) and dress-up (9): map steps 4 to 6,
    // 100 coins each, open at 3, 6 and 9 videos.
    static const StepGate* gateOf(int scene);
    // The gate of `scene` while its map step is not bought: a store view whose open action
    // marks the step bought and then runs `open`. Null when the screen has no gate or its
    // step is bought already (nothing to show; the caller goes on at once). The caller adds
    // the view to the screen it guards.
    static MiniStoreView* createGate(int scene, std::function<void()> open);

    static MiniStoreView* create();

    virtual int getCoinNum() const { return coinNum_; }
    virtual void setCoinNum(int n) { coinNum_ = n; }
    virtual int getVideoNum() const { return videoNum_; }
    virtual void setVideoNum(int n) { videoNum_ = n; }
    void setOpenAction(std::function<void()> action) { open_ = std::move(action); }

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    // Shows the panel on the UI layer; nothing when it shows already.
    void addView();
    // Hides the panel with its animation; nothing when it is not shown.
    void removeView();
    // The coin and video labels and bars of the panel.
    void onChangeNum();
    // A rewarded video closed while this gate was on screen: it counts one more video.
    void onRewardVideoCloseCallBack();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    [[nodiscard]] bool isPanelShown() const { return static_cast<bool>(panel_); }
    [[nodiscard]] const char* typeName() const override { return "MiniStoreView"; }

protected:
    MiniStoreView() = default;

private:
    [[nodiscard]] engine::Node* panelNode(const char* path) const;
    // Runs the open action and takes the gate away.
    void open();

    int coinNum_ = 0;
    int videoNum_ = 0;
    std::function<void()> open_;
    // The panel on the UI layer, held so it is never used after the layer let it go.
    engine::RefPtr<engine::Node> panel_;
};

}  // namespace lumo
