package org.lumo.salon;

import org.lumo.salon.test.HostCalls;

/** A host helper without the banner and interstitial methods: the game must go on without them. */
public class HostHelper {
    public static void showCommon() { HostCalls.record("showCommon"); }
    public static void showExit() { HostCalls.record("showExit"); }
}
