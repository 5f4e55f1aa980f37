/*
 * Connects the host's application events to the game, carries reward video reports over to the
 * main thread, and answers read-only queries about the running game. Launch sets the frame rate,
 * runs the app's setup and then asks the screen manager for the logo screen. The probe functions
 * share one gate: while the screen manager reports scene 0 they answer nullopt and do not touch
 * LumoData.
 */
#include "app/GameEntry.h"

#include "app/LumoMain.h"
#include "app/LumoScreenManager.h"
#include "bridge/LumoSDKManager.h"
#include "engine/bridge/MainThread.h"
#include "engine/scene/Director.h"
#include "state/LumoData.h"

namespace lumo {

namespace {
// No game state until the first screen has been asked for.
bool launched() {
    // Scene number 0 stands for no screen yet, so no real screen may use it.
    return LumoScreenManager::getInstance()->getCurrentScene() != 0;
}
}  // namespace

AppDelegate::GLContextAttrs AppDelegate::glContextAttrs() {
    return {};
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The interval is in seconds: 1.0 / 60 is about 16.7 ms a frame.
    director->setAnimationInterval(1.0 / 60);
    // The LumoMain object is a temporary, destroyed at the end of this statement, so nothing it
    // sets up may keep a pointer to it.
    LumoMain().onRun();
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Logo, false);
    return true;
}

// Only the frame loop stops and starts: every change of progress is already stored.
void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}
void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

void notifyRewardVideoReady() {
    // The lambda captures nothing, so nothing on the reporting thread has to outlive this call.
    engine::postToMainThread([] { LumoSDKManager::onRewardVideoSuccess(); });
}

void notifyRewardVideoClosed() {
    engine::postToMainThread([] { LumoSDKManager::onRewardVideoClose(); });
}

namespace probe {

std::optional<int> currentScene() {
    if (!launched())
        return std::nullopt;
    return LumoScreenManager::getInstance()->getCurrentScene();
}

std::optional<int> coins() {
    if (!launched())
        return std::nullopt;
    return LumoData::getInstance()->getCoinNum();
}

// Looks the name up in two tables of member function pointers, integers first and then flags, and
// calls the getter it finds on the live record. To expose another property, add a row; its getter
// must be const and return exactly int or bool. Names must be unique across both tables, because
// an integer row would hide a flag of the same name.
std::optional<std::string> data(std::string_view property) {
    if (!launched())
        return std::nullopt;
    const LumoData* d = LumoData::getInstance();
    struct IntProp {
        std::string_view name;
        int (LumoData::*get)() const;
    };
    struct BoolProp {
        std::string_view name;
        bool (LumoData::*get)() const;
    };
    // Built once, on the first call that gets this far, and then reused.
    static const IntProp ints[] = {
        {"CoinNum", &LumoData::getCoinNum},
        {"MeiMao1", &LumoData::getMeiMao1},
        {"MeiMao2", &LumoData::getMeiMao2},
        {"MeiMao3", &LumoData::getMeiMao3},
        {"MeiMao4", &LumoData::getMeiMao4},
        {"YanJing", &LumoData::getYanJing},
        {"YanYing", &LumoData::getYanYing},
        {"YanXian", &LumoData::getYanXian},
        {"JieMao1", &LumoData::getJieMao1},
        {"JieMao2", &LumoData::getJieMao2},
        {"JieMao3", &LumoData::getJieMao3},
        {"JieMao4", &LumoData::getJieMao4},
        {"SaiHong", &LumoData::getSaiHong},
        {"KouHong", &LumoData::getKouHong},
        {"QunZi", &LumoData::getQunZi},
        {"TouShi", &LumoData::getTouShi},
        {"ErHuan", &LumoData::getErHuan},
        {"XiangLian", &LumoData::getXiangLian},
        {"LianYiQun", &LumoData::getLianYiQun},
        {"TouFa", &LumoData::getTouFa},
        {"WeiBa", &LumoData::getWeiBa},
        {"ShouChi", &LumoData::getShouChi},
        {"PrinceYanJing", &LumoData::getPrinceYanJing},
        {"PrinceMeiMao1", &LumoData::getPrinceMeiMao1},
        {"PrinceMeiMao2", &LumoData::getPrinceMeiMao2},
        {"PrinceMeiMao3", &LumoData::getPrinceMeiMao3},
        {"PrinceMeiMao4", &LumoData::getPrinceMeiMao4},
        {"PrinceJieMao1", &LumoData::getPrinceJieMao1},
        {"PrinceJieMao2", &LumoData::getPrinceJieMao2},
        {"PrinceJieMao3", &LumoData::getPrinceJieMao3},
        {"PrinceJieMao4", &LumoData::getPrinceJieMao4},
        {"PrinceTouFa", &LumoData::getPrinceTouFa},
        {"PrinceShouChi", &LumoData::getPrinceShouChi},
        {"PrinceYiFu", &LumoData::getPrinceYiFu},
        {"PrinceWeiBa", &LumoData::getPrinceWeiBa},
        {"PrinceTouShi", &LumoData::getPrinceTouShi},
        {"RewardVideoStepNum", &LumoData::getRewardVideoStepNum},
    };
    static const BoolProp flags[] = {
        {"FirstHome", &LumoData::getFirstHome},
        {"IsCommon", &LumoData::getIsCommon},
        {"BannerVisible", &LumoData::getBannerVisible},
        {"RewardVideoSuccess", &LumoData::getRewardVideoSuccess},
    };
    for (const auto& p : ints) {
        // Compares the whole text, case included: "CoinNum" matches, "coinNum" and "getCoinNum" do
        // not.
        if (p.name == property)
            return std::to_string((d->*p.get)());
    }
    for (const auto& p : flags) {
        if (p.name == property)
            return (d->*p.get)() ? "true" : "false";
    }
    // An unknown name gives the same answer as a game that has not started, so a caller that must
    // tell them apart can check currentScene() first.
    return std::nullopt;
}

}  // namespace probe

}  // namespace lumo
