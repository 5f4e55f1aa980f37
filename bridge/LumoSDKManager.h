#pragma once
// The only place the game asks the phone's Java side for something (ads, pages, prompts,
// screenshot actions), and where its two notifications land. Every request is a static
// method without arguments on the host helper class (kHostHelperClass), called through the
// engine's host bridge; a method the host does not have is skipped silently.

#include <functional>
#include <optional>
#include <string>

namespace lumo {

class LumoSDKManager {
public:
    // What the game does around a rewarded video, put in by the layers above the bridge (the
    // game's registration, game/GameViews.cpp): the music pauses for the ad and comes back
    // after it; a video ready refreshes the lock badges; a closed one opens the pending
    // item and counts toward the store's gate. An empty hook does nothing.
    struct RewardVideoHooks {
        std::function<void()> pauseMusic;
        std::function<void()> resumeMusic;
        std::function<void()> videoReady;
        std::function<void()> videoClosed;
    };
    static void setRewardVideoHooks(RewardVideoHooks hooks);

    static void showBanner();          // "showAdmobJNI"; banner visible := true first
    static void hideBanner();          // "hideAdmobJNI"; banner visible := false first
    static void showCBInterstial();    // "showChartBoostJNI"
    static void showAmobInterstial();  // "showAdmobInterstitialAdJNI"
    // "showRewardVideoJNI": pauses the music for the ad and clears the video-ready flag.
    // False when the host has no such method: no video plays, and none will close.
    static bool showRewardVideo();
    static void showExit();        // "showExit"
    static void showCommon();      // "showCommon"
    static void onCommon();        // "onCommon"
    static void onMore();          // "onMore"
    static void onYinSiZhengCe();  // "onYinSiZhengCe"
    // Screenshot actions, once the picture is on disk.
    static void savePrintScreen();       // "savePrintScreen"
    static void sharePrintScreen();      // "sharePrintScreen"
    static void sendEmailPrintScreen();  // "sendEmailPrintScreen"
    // "getSDPictures": the full path the screenshot goes to; nullopt when the host has no
    // such method (or gives no path).
    static std::optional<std::string> getSDPictures();

    // Whether the host has a rewarded video ready.
    static bool isRewardVideoLoader();

    // The host's notifications, run on the main thread (the JNI exports queue them there).
    // Ready: the flag is set and the lock badges switch to the video picture. Closed: the
    // music comes back, the pending locked item opens and the store gate on screen counts
    // the video.
    static void onRewardVideoSuccess();
    static void onRewardVideoClose();
};

}  // namespace lumo
