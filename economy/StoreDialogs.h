#pragma once
// The coin economy's modal dialogs, each added to the UI layer over a grey layer:
// - BuyView: one locked item for its price, with a coin bar and a way to the mini-games;
// - BuyConfimView: confirms a purchase the player can pay;
// - BuyFailView: not enough coins, with a way to the mini-games;
// - VideoFailView: no rewarded video to show;
// - VideoLoadingView: the spinner over everything while a rewarded video plays (named
//   "video_loading" by its maker, removed by that name when the video closes).
//
// Modal: each listens at the fixed priority -3, ahead of the icon list (-1), the effect
// layer (-2) and every scene-graph view, and claims every touch, so nothing under it sees
// one. Buttons are tested in a fixed order; the first under the finger is the click node and
// acts when the finger lifts.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/LumoBaseView.h"
#include "engine/input/TouchTaker.h"

namespace lumo {

class LumoModalView : public LumoBaseView {
public:
    static constexpr int kTouchPriority = -3;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The button named `name` (the last word of its path), or null.
    [[nodiscard]] engine::Node* getButton(std::string_view name) const;
    // Takes the dialog off its parent.
    void close();

protected:
    LumoModalView() = default;
    // The grey layer, then `file` (680-wide frame, centred, fitted) as the UI node, with the
    // buttons at `paths` below it, in the order touches test them.
    void addDialog(std::string_view file, std::initializer_list<std::string_view> paths) {
        addDialog(file, std::span<const std::string_view>(paths.begin(), paths.size()));
    }
    void addDialog(std::string_view file, std::span<const std::string_view> paths);
    // A button was pressed and released (its name).
    virtual void onButton(const std::string& name) {}

private:
    std::vector<std::pair<std::string, engine::Node*>> buttons_;  // children of the UI node
    engine::TouchTaker touches_;
};

class BuyView : public LumoModalView {
public:
    static BuyView* create();
    void onRun() override;
    // The price: fills the coin count, the price and the bar.
    void addCoinNum(int price);
    virtual int getCoinNum() const { return coinNum_; }
    virtual void setCoinNum(int n) { coinNum_ = n; }
    // Run once the purchase is confirmed and paid.
    void setPurchaseAction(std::function<void()> action) { purchase_ = std::move(action); }
    [[nodiscard]] const char* typeName() const override { return "BuyView"; }

protected:
    BuyView() = default;
    void onButton(const std::string& name) override;

private:
    int coinNum_ = 0;
    std::function<void()> purchase_;
};

class BuyConfimView : public LumoModalView {
public:
    static BuyConfimView* create();
    void onRun() override;
    void setConfirmAction(std::function<void()> action) { confirm_ = std::move(action); }
    [[nodiscard]] const char* typeName() const override { return "BuyConfimView"; }

protected:
    BuyConfimView() = default;
    void onButton(const std::string& name) override;

private:
    std::function<void()> confirm_;
};

class BuyFailView : public LumoModalView {
public:
    static BuyFailView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "BuyFailView"; }

protected:
    BuyFailView() = default;
    void onButton(const std::string& name) override;
};

class VideoFailView : public LumoModalView {
public:
    static VideoFailView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "VideoFailView"; }

protected:
    VideoFailView() = default;
    void onButton(const std::string& name) override;
};

class VideoLoadingView : public LumoModalView {
public:
    static constexpr float kHalfTurnSeconds = 1.0f;
    static VideoLoadingView* create();
    void onRun() override;
    [[nodiscard]] const char* typeName() const override { return "VideoLoadingView"; }

protected:
    VideoLoadingView() = default;
};

// Opens the mini-game selection on the UI layer (the store's "minigame" buttons); nothing
// when the game has no selection panel.
void addSelectGameView();
// Sets the label's text (a bitmap-font or text label) and the bar's percent.
void setLabelNumber(engine::Node* label, int value);
void setBarPercent(engine::Node* bar, int value, int whole);

}  // namespace lumo
