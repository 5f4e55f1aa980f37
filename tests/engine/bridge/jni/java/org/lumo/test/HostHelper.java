package org.lumo.test;

// A host helper class as the game's Java side would have one: static methods without
// arguments, returning nothing or a text.
public class HostHelper {
    public static int pings;

    public static void ping() { pings++; }
    public static int pingCount() { return pings; }
    public static String name() { return "Lumo K\u00f6nigin \u2728 \ud83d\udc51"; }
    public static String nothing() { return null; }
    public static String failingText() { throw new IllegalStateException("no text"); }
    public static void failing() { throw new IllegalStateException("no luck"); }
}
