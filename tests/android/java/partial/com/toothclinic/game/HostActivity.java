// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import java.util.ArrayList;
import java.util.List;

/**
 * A host activity that gets the services wrong, one way each: only showFullAd is as the game
 * expects. The game's calls of the others must do nothing and leave the JVM healthy.
 */
public final class HostActivity {
    static {
        System.loadLibrary("toothclinic");  // as the phone's activity does
    }

    private static final List<String> calls = new ArrayList<>();

    private HostActivity() {}

    public static void showFullAd() { calls.add("showFullAd"); }

    /** Throws after recording: the exception must not stay pending in the game's thread. */
    public static void showExitDialog() {
        calls.add("showExitDialog");
        throw new IllegalStateException("no dialog now");
    }

    // moreApps is missing altogether.

    /** Wrong signature: takes an argument. */
    public static void SaveImageToAlbum(String path) { calls.add("SaveImageToAlbum:" + path); }

    /** Not static. */
    public void ShowShareDailog() { calls.add("ShowShareDailog"); }

    public static native void BannerAdLoaded(String loaded);

    public static String callLog() { return String.join(",", calls); }

    public static void clearCalls() { calls.clear(); }
}
