package org.lumo.salon;

import java.io.File;
import org.lumo.salon.test.HostCalls;

/** The host helper with every method the game calls; each records its call. */
public class HostHelper {
    public static void showAdmobJNI() { HostCalls.record("showAdmobJNI"); }
    public static void hideAdmobJNI() { HostCalls.record("hideAdmobJNI"); }
    public static void showChartBoostJNI() { HostCalls.record("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { HostCalls.record("showAdmobInterstitialAdJNI"); }
    public static void showRewardVideoJNI() { HostCalls.record("showRewardVideoJNI"); }
    public static void showExit() { HostCalls.record("showExit"); }
    public static void showCommon() { HostCalls.record("showCommon"); }
    public static void onCommon() { HostCalls.record("onCommon"); }
    public static void onMore() { HostCalls.record("onMore"); }
    public static void onYinSiZhengCe() { HostCalls.record("onYinSiZhengCe"); }
    public static void savePrintScreen() { HostCalls.record("savePrintScreen"); }
    public static void sharePrintScreen() { HostCalls.record("sharePrintScreen"); }
    public static void sendEmailPrintScreen() { HostCalls.record("sendEmailPrintScreen"); }

    public static String getSDPictures() {
        HostCalls.record("getSDPictures");
        File dir = new File(System.getProperty("java.io.tmpdir"), "lumo-jvm-test");
        dir.mkdirs();
        return new File(dir, "shot.png").getPath();
    }
}
