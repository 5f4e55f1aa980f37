package org.lumo.salon;

/** The rewarded-video notifications the Java side sends to the game. */
public class ADRewardVideoManager {
    public static native void onRewardVideoSuccess();

    public static native void onRewardVideoClose();
}
