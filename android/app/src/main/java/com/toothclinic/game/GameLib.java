// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import android.content.res.AssetManager;

/**
 * The native library's entries. The surface, frame, pause and resume entries are called on the
 * GL thread (the renderer, or a runnable queued to it); the input entries may be called on any
 * thread: the library queues them for the next frame. Plain Java except for the asset manager,
 * so that the tests drive the same class on a desktop JVM.
 */
public final class GameLib {
    static {
        System.loadLibrary("toothclinic");
    }

    /** Touch phases of {@link #nativeTouch}. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private GameLib() {}

    /**
     * Where the app may write (the key-value store, "Image_Save.png") and, for runs outside an
     * APK, the folder of the assets (null or empty: the asset manager given to
     * {@link #nativeUseAssets}).
     */
    public static native void nativeInit(String writableDir, String assetFolder);

    /** The APK's assets; kept by the library for the life of the process. */
    public static native void nativeUseAssets(AssetManager assets);

    /** The GL thread has a current OpenGL ES 2 context (a new one after a loss). */
    public static native void nativeSurfaceCreated();

    /** The surface's size in pixels. */
    public static native void nativeSurfaceChanged(int width, int height);

    /** One frame at the host's clock, in nanoseconds (System.nanoTime or the vsync time). */
    public static native void nativeDrawFrame(long frameTimeNanos);

    /** One pointer's touch, in surface pixels from the top left. */
    public static native void nativeTouch(int phase, int pointerId, float x, float y);

    /** A key going down or up, as an Android key code. */
    public static native void nativeKey(int keyCode, boolean down);

    /** An accelerometer sample in m/s^2 on the screen's axes, with the sensor's timestamp. */
    public static native void nativeAccelerometer(float x, float y, float z, long timestampNanos);

    /** The app goes to the background (on the GL thread, before the surface view pauses). */
    public static native void nativePause();

    /** The app comes back (on the GL thread, after the surface view resumed). */
    public static native void nativeResume();

    /**
     * Whether the device has an accelerometer; told before the game launches (the tilting
     * rooms offer a puller to drag where there is none).
     */
    public static native void nativeSetHasAccelerometer(boolean present);

    /**
     * Whether the person asked the device for less motion (animations off): the game's effects
     * are calmer then. Any thread; the game takes it at its next frame.
     */
    public static native void nativeSetReduceMotion(boolean reduce);

    /** Whether the game wants accelerometer samples now. */
    public static native boolean nativeIsAccelerometerWanted();
}
