package org.lumo.salon.test;

/** Test-only native entry: starts the game headless inside this VM and steps its frames. */
public class GameDriver {
    /** Sets the window size and the asset folder, then launches the game. */
    public static native boolean start(int width, int height, String assetRoot);

    /** Advances the game by whole frames of 1/60 s. */
    public static native void step(int frames);

    public static native int currentScene();

    public static native boolean rewardVideoReady();
}
