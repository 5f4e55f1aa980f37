#pragma once
// One icon of an item list: a picture, the item number it stands for and a hook that puts
// the item on. The make-up and dress-up screens derive their icons from it and override
// onClick.

#include <string>

#include "app/LumoBaseView.h"

namespace lumo {

class LumoListIconView : public LumoBaseView {
public:
    // Margin around the picture: the icon is this much larger than it, 14 % on each side.
    static constexpr float kMargin = 1.28f;
    // Name of the icon's picture child.
    static constexpr const char* kIconNode = "icon";
    // Tag of the background picture addBgFile adds.
    static constexpr int kBgTag = 111;

    static LumoListIconView* create();

    // The scene's hook: puts the icon's item on. Nothing in the base.
    virtual void onClick() {}

    virtual int getIconNum() const { return iconNum_; }
    virtual void setIconNum(int n) { iconNum_ = n; }
    virtual int getIconStyle() const { return iconStyle_; }
    virtual void setIconStyle(int n) { iconStyle_ = n; }
    // The list the icon belongs to (not owned).
    virtual engine::Node* getListView() const { return listView_; }
    virtual void setListView(engine::Node* node) { listView_ = node; }
    virtual std::string getFileName() const { return fileName_; }
    virtual void setFileName(const std::string& file) { fileName_ = file; }
    // The family name the lock table knows the icon's items by.
    virtual std::string getIconName() const { return iconName_; }
    virtual void setIconName(const std::string& name) { iconName_ = name; }
    virtual bool getIsLock() const { return isLock_; }
    virtual void setIsLock(bool v) { isLock_ = v; }

    // Gives the icon its picture, then asks the lock manager whether it is locked (which
    // may badge it). The first picture becomes the child "icon" and sets the icon's size;
    // a later one is added on top of that picture. Set the icon name and number first.
    void addFile(const std::string& file);
    // A centred background picture (tag 111) that sets the icon's size; no lock check.
    void addBgFile(const std::string& file);
    // Grey when selected, white (no tint) otherwise.
    void onClickEffect(bool selected);

    [[nodiscard]] const char* typeName() const override { return "LumoListIconView"; }

protected:
    LumoListIconView() = default;

private:
    int iconNum_ = 0;
    int iconStyle_ = 0;
    engine::Node* listView_ = nullptr;
    std::string fileName_;
    std::string iconName_;
    bool isLock_ = false;
};

}  // namespace lumo
