package org.lumo.salon.test;

import java.util.ArrayList;
import java.util.List;

/** What the game asked of the Java side, in order. */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    public static synchronized void record(String method) {
        calls.add(method);
    }

    public static synchronized List<String> snapshot() {
        return new ArrayList<>(calls);
    }

    public static synchronized List<String> named(String... methods) {
        List<String> out = new ArrayList<>();
        for (String c : calls) {
            for (String m : methods) {
                if (c.equals(m)) out.add(c);
            }
        }
        return out;
    }
}
