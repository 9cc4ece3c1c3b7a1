// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the phone's host activity in the bridge tests: the five static services the
 * game asks for, each recording its call, and the banner callback the game exports.
 */
public final class HostActivity {
    static {
        System.loadLibrary("toothclinic");  // as the phone's activity does
    }

    private static final List<String> calls = new ArrayList<>();

    private HostActivity() {}

    public static void showFullAd() { calls.add("showFullAd"); }

    public static void showExitDialog() { calls.add("showExitDialog"); }

    public static void moreApps() { calls.add("moreApps"); }

    public static void SaveImageToAlbum() { calls.add("SaveImageToAlbum"); }

    public static void ShowShareDailog() { calls.add("ShowShareDailog"); }

    /** Implemented by the game's native library. */
    public static native void BannerAdLoaded(String loaded);

    /** The calls so far, comma-separated, oldest first. */
    public static String callLog() { return String.join(",", calls); }

    public static void clearCalls() { calls.clear(); }

    /** Live Java threads, attached native threads included. */
    public static int liveThreads() { return Thread.activeCount(); }
}
