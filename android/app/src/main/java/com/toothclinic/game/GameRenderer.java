// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The GL surface view's renderer: hands the surface and every frame to the native library, on
 * the view's GL thread. After each frame it tells the listener when the game switched the
 * accelerometer on or off, so that the activity registers its sensor listener only while the
 * game wants samples.
 */
public final class GameRenderer implements GLSurfaceView.Renderer {
    /** Told on the GL thread when the game's wish for accelerometer samples changes. */
    public interface AccelerometerListener {
        void onAccelerometerWanted(boolean wanted);
    }

    private final FrameClock clock;
    private final AccelerometerListener listener;
    private boolean accelerometerWanted;

    public GameRenderer(FrameClock clock, AccelerometerListener listener) {
        this.clock = clock;
        this.listener = listener;
    }

    @Override
    public void onSurfaceCreated(GL10 gl, EGLConfig config) {
        GameLib.nativeSurfaceCreated();
    }

    @Override
    public void onSurfaceChanged(GL10 gl, int width, int height) {
        GameLib.nativeSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 gl) {
        GameLib.nativeDrawFrame(clock.nanoTime());
        boolean wanted = GameLib.nativeIsAccelerometerWanted();
        if (wanted != accelerometerWanted) {
            accelerometerWanted = wanted;
            if (listener != null) listener.onAccelerometerWanted(wanted);
        }
    }
}
