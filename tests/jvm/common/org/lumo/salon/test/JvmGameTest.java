package org.lumo.salon.test;

import java.util.Arrays;
import java.util.List;
import org.lumo.salon.ADRewardVideoManager;

/**
 * Runs the game library inside this VM. Arguments: "full" (the host helper has every method)
 * or "partial" (it lacks the banner methods), then the asset folder.
 */
public final class JvmGameTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    public static void main(String[] args) throws Exception {
        boolean full = args.length > 0 && args[0].equals("full");
        String assets = args.length > 1 ? args[1] : "";
        System.loadLibrary("lumo_salon_jvmtest");

        check(GameDriver.start(768, 1024, assets), "the game starts");
        check(GameDriver.currentScene() == 1, "start-up shows the logo (screen 1)");

        // The logo shows for 0.5 s, then the animated change to the home screen builds it
        // 1.6 s later.
        GameDriver.step(31);
        check(GameDriver.currentScene() == 2, "the logo leads to screen 2");
        GameDriver.step(100);
        check(GameDriver.currentScene() == 2, "screen 2 stays");

        List<String> banner = HostCalls.named("showAdmobJNI", "hideAdmobJNI");
        if (full) {
            List<String> expected = Arrays.asList("hideAdmobJNI", "hideAdmobJNI", "showAdmobJNI");
            check(banner.equals(expected), "banner calls " + banner + " are " + expected);
        } else {
            check(banner.isEmpty(), "a helper without banner methods is skipped silently");
            check(HostCalls.snapshot().isEmpty(), "nothing else was called");
        }

        // A notification from another Java thread is handled at the next frame only.
        check(!GameDriver.rewardVideoReady(), "no rewarded video is ready at start");
        Thread host = new Thread(ADRewardVideoManager::onRewardVideoSuccess, "ad-thread");
        host.start();
        host.join();
        check(!GameDriver.rewardVideoReady(), "the ready flag does not change on the calling thread");
        GameDriver.step(1);
        check(GameDriver.rewardVideoReady(), "the ready flag changes at the next frame");

        Thread closer = new Thread(ADRewardVideoManager::onRewardVideoClose, "ad-thread-2");
        closer.start();
        closer.join();
        GameDriver.step(1);
        check(GameDriver.currentScene() == 2, "closing a video leaves the screen as it was");

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
