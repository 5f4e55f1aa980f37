/*
 * Draws the game's layers into one reusable off-screen picture, puts it on disk and asks the host
 * to act on it. printScreen has to come first: it makes the picture and clears the written flag.
 * The save, share and e-mail methods then store their mode and meet in beginSavePrintScreen, which
 * writes the file if this capture has none yet and sends the request after a delay. Picture, flag
 * and mode belong to the single instance, so a new capture makes the next press write again.
 */
#include "economy/LumoPrintScreenManager.h"

#include <filesystem>

#include "app/LumoBgLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoUiLayer.h"
#include "bridge/LumoSDKManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace lumo {

namespace {
constexpr std::string_view kTag = "PrintScreen";
}

LumoPrintScreenManager* LumoPrintScreenManager::getInstance() {
    static LumoPrintScreenManager* instance =  // never destroyed
        engine::withReset("LumoPrintScreenManager", new LumoPrintScreenManager(),
                          &LumoPrintScreenManager::reset);
    return instance;
}

void LumoPrintScreenManager::reset() {
    // The picture may be a child of a panel, so it leaves its parent before the manager drops its
    // own reference.
    if (texture_)
        texture_->removeFromParent();
    texture_ = nullptr;
    written_ = false;
    mode_ = kNoMode;
    writtenPath_.clear();
}

engine::RenderTexture* LumoPrintScreenManager::printScreen() {
    written_ = false;
    writtenPath_.clear();
    const engine::Size win = engine::Director::getInstance()->getFrameSize();
    const int w = static_cast<int>(win.width);
    const int h = static_cast<int>(win.height);
    // The window size is cut to whole pixels before the comparison, so a width of 750.6 asks for a
    // picture 750 wide.
    if (!texture_ || texture_->getPixelsWide() != w || texture_->getPixelsHigh() != h) {
        if (texture_)
            texture_->removeFromParent();
        texture_ = engine::RenderTexture::create(w, h);
        if (!texture_) {
            engine::logError(kTag, "cannot make a picture of " + std::to_string(w) + " x " +
                                       std::to_string(h));
            return nullptr;
        }
    }
    // The picture may still hang in the last panel; it must not draw itself.
    texture_->removeFromParent();
    // The picture is reused between captures, so it is cleared to transparent; otherwise the last
    // capture would show wherever the layers draw nothing.
    texture_->beginWithClear(0, 0, 0, 0);
    // The order is back to front, each layer painting over the one before. A layer that does not
    // exist is skipped.
    if (LumoBgLayer* bg = LumoBgLayer::getInstance())
        texture_->visitNode(bg);
    if (LumoMainLayer* main = LumoMainLayer::getInstance())
        texture_->visitNode(main);
    if (LumoUiLayer* ui = LumoUiLayer::getInstance())
        texture_->visitNode(ui);
    texture_->end();
    return texture_.get();
}

void LumoPrintScreenManager::savePrintScreen() {
    mode_ = kSave;
    beginSavePrintScreen();
}
void LumoPrintScreenManager::sharePrintScreen() {
    mode_ = kShare;
    beginSavePrintScreen();
}
void LumoPrintScreenManager::sendEmailPrintScreen() {
    mode_ = kEmail;
    beginSavePrintScreen();
}

// Parts are compared whole: on a POSIX host "/pics/../a.png" is refused, while "/pics/a..png"
// passes. "/pics/" is refused because it ends without a file name.
bool LumoPrintScreenManager::isUsablePicturePath(std::string_view path) {
    if (path.empty())
        return false;
    const std::filesystem::path p(path);
    if (!p.is_absolute() || !p.has_filename())
        return false;
    for (const auto& part : p) {
        if (part == "." || part == "..")
            return false;
    }
    return true;
}

bool LumoPrintScreenManager::writeCapture() {
    if (!texture_) {
        engine::logWarn(kTag, "nothing captured: no picture to write");
        return false;
    }
    const std::optional<std::string> path = LumoSDKManager::getSDPictures();
    if (!path) {
        engine::logWarn(kTag, "the host gives no path for the picture: nothing written or sent");
        return false;
    }
    if (!isUsablePicturePath(*path)) {
        engine::logWarn(kTag, "the host's picture path \"" + *path +
                                  "\" is not a full path: nothing written or sent");
        return false;
    }
    if (!texture_->saveToFile(*path)) {
        engine::logWarn(kTag, "the picture could not be written: nothing sent");
        return false;
    }
    // Set after a successful save, so the path stays empty, as printScreen left it, when a step
    // above fails.
    writtenPath_ = *path;
    return true;
}

void LumoPrintScreenManager::beginSavePrintScreen() {
    // A failed write leaves the flag false, so the next press tries the whole write again.
    if (!written_) {
        if (!writeCapture())
            return;
        written_ = true;  // later presses on this capture reuse the file
    }
    const int32_t mode = mode_;  // this press's action, whatever is pressed next
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene nothing can carry the delay, so the request goes out at once.
    if (!scene) {
        request(mode);
        return;
    }
    // The delay runs on the scene and the callback holds just a number, so closing the panel
    // neither cancels the request nor leaves it with a dangling pointer.
    scene->runAction(engine::Sequence::create({
        engine::DelayTime::create(kRequestDelay),
        engine::CallFunc::create([mode] { request(mode); }),
    }));
}

void LumoPrintScreenManager::savePrintScreening() {
    request(mode_);
}

void LumoPrintScreenManager::request(int32_t mode) {
    switch (mode) {
    case kSave:
        LumoSDKManager::savePrintScreen();
        break;
    case kShare:
        LumoSDKManager::sharePrintScreen();
        break;
    case kEmail:
        LumoSDKManager::sendEmailPrintScreen();
        break;
    default:
        break;
    }
}

}  // namespace lumo
