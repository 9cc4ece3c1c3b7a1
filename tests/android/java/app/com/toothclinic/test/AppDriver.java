// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.test;

import android.app.AlertDialog;
import android.hardware.SensorManager;
import android.opengl.GLSurfaceView;
import android.provider.Settings;
import android.view.MotionEvent;
import android.view.Surface;
import com.toothclinic.game.GameLib;
import com.toothclinic.game.HostActivity;
import com.toothclinic.standin.Platform;
import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Plays the shipped app as the platform runs it: the real HostActivity (with its
 * GameSurfaceView, GameRenderer and TiltForwarder) on the stand-in Android classes
 * (java/device), the activity's lifecycle and input on the UI thread, the view's own GL thread,
 * one vsync a frame on a virtual 60 Hz clock (frame k at k / 60 s).
 *
 * The plan is PlayDriver's ("FRAME COMMAND ARGS" a line), its input turned into what the
 * platform delivers: down/move/up/cancel X Y are MotionEvents to the view, key 4 the back key
 * or gesture as this API level routes it, tilt X Y Z (m/s^2 on the screen's axes) a sample on
 * the device's natural axes for its rotation, background and foreground the activity paused and
 * stopped, started and resumed. Only here: finish (as the exit dialog's yes does; the platform
 * then pauses, stops and destroys the activity), relaunch (a new activity: created, started,
 * resumed), config NAME (a configuration change: handled by the running activity when the
 * manifest lists it, else the activity is recreated), resize W H, exit-dialog yes|no (presses
 * the dialog the game asked for), watch-tilt (the test keeps the samples the game gets from
 * then on), animator-scale S (the device's animator duration scale set to S; the app reads it
 * when it next starts or resumes), screenshot FILE (after the frame).
 */
public final class AppDriver {
    private AppDriver() {}

    private static final List<String> problems = new ArrayList<>();
    private static HostActivity activity;
    private static int activitiesMade;
    private static int width, height;

    private static void check(boolean ok, String problem) {
        if (!ok) problems.add(problem);
    }

    private static GLSurfaceView view() {
        return activity == null ? null : (GLSurfaceView) activity.platformContent();
    }

    private static void launch() {
        Platform.runOnUi(() -> {
            activity = new HostActivity();
            activitiesMade++;
            activity.platformCreate();
            activity.platformStart();
            activity.platformResume();
        });
    }

    private static void close() {
        final HostActivity a = activity;
        if (a == null) return;
        Platform.runOnUi(() -> {
            a.platformPause();
            a.platformStop();
            a.platformDestroy();
        });
        activity = null;
    }

    private static void touch(int action, float x, float y) {
        final HostActivity a = activity;
        if (a == null) return;
        Platform.runOnUi(() -> check(a.platformTouch(MotionEvent.obtain(0, Platform.clockNanos / 1_000_000, action, x, y, 0)),
                "the view did not take a touch"));
    }

    /** A sample on the screen's axes as the sensor reports it on the device's natural ones. */
    static float[] toNaturalAxes(float x, float y, float z, int rotation) {
        switch (rotation) {
            case Surface.ROTATION_90:
                return new float[] {y, -x, z};
            case Surface.ROTATION_180:
                return new float[] {-x, -y, z};
            case Surface.ROTATION_270:
                return new float[] {-y, x, z};
            default:
                return new float[] {x, y, z};
        }
    }

    /**
     * Runs the plan; returns "" or what went wrong. manifest: the app's AndroidManifest.xml
     * text; sensor: whether the device has an accelerometer; rotation: Surface.ROTATION_*.
     */
    public static String run(String plan, String outDir, String assetDir, int w, int h, int seedValue,
            String start, String manifest, boolean sensor, int rotation) {
        problems.clear();
        width = w;
        height = h;
        File data = new File(outDir, "data");
        check(data.isDirectory() || data.mkdirs(), "no data folder");
        Platform.filesDir = data;
        Platform.cacheDir = new File(outDir, "cache");
        Platform.manifest = manifest;
        Platform.rotation = rotation;
        Platform.screenWidth = w;
        Platform.screenHeight = h;
        Platform.sensors = SensorManager.platformDevice(sensor);
        Platform.clockNanos = 0;
        Platform.egl = new Platform.Egl() {
            @Override
            public boolean make(int width, int height) {
                return PlayDriver.makeContext(width, height);
            }

            @Override
            public void release() {
                PlayDriver.releaseContext();
            }
        };
        // The process starts: here its assets are a folder; then the seed of the run.
        GameLib.nativeInit(data.getAbsolutePath(), assetDir);
        PlayDriver.seed(seedValue);
        launch();
        if (!start.isEmpty()) {
            GLSurfaceView v = view();
            if (v != null) {
                // As the desktop's --start: in place of the splash, once the game has launched.
                v.platformAwaitSurface();
                v.platformRunAndWait(() -> check(PlayDriver.startScene(start), "no scene " + start));
            }
        }

        List<String[]> steps = new ArrayList<>();
        for (String line : plan.split("\n")) {
            if (!line.trim().isEmpty()) steps.add(line.trim().split("\\s+"));
        }
        int next = 0;
        int last = steps.isEmpty() ? 0 : Integer.parseInt(steps.get(steps.size() - 1)[0]);
        for (int k = 0; k <= last; k++) {
            PlayDriver.setClock(k / 60.0);
            Platform.clockNanos = k * 1_000_000_000L / 60;
            List<String> shots = new ArrayList<>();
            for (; next < steps.size() && Integer.parseInt(steps.get(next)[0]) == k; next++) {
                String[] s = steps.get(next);
                perform(s, shots, k);
            }
            GLSurfaceView v = view();
            if (v != null) v.platformVsync();
            for (String shot : shots) {
                GLSurfaceView sv = view();
                if (sv == null) {
                    problems.add("no view for screenshot " + shot);
                    continue;
                }
                sv.platformRunAndWait(() -> check(PlayDriver.screenshot(outDir + "/" + shot), "screenshot " + shot + " failed"));
            }
        }
        problems.addAll(Platform.problems);
        Platform.problems.clear();
        return String.join("; ", problems);
    }

    /** The run is over: the platform closes the activity (paused, stopped, destroyed). */
    public static void shutdown() {
        close();
    }

    private static float f(String[] s, int i) {
        return Float.parseFloat(s[i]);
    }

    private static void perform(String[] s, List<String> shots, int frame) {
        final HostActivity a = activity;
        switch (s[1]) {
            case "down":
                touch(MotionEvent.ACTION_DOWN, f(s, 2), f(s, 3));
                break;
            case "move":
                touch(MotionEvent.ACTION_MOVE, f(s, 2), f(s, 3));
                break;
            case "up":
                touch(MotionEvent.ACTION_UP, f(s, 2), f(s, 3));
                break;
            case "cancel":
                touch(MotionEvent.ACTION_CANCEL, f(s, 2), f(s, 3));
                break;
            case "key":
                if (!s[2].equals("4")) {
                    problems.add("only the back key is a phone's: key " + s[2]);
                } else if (a != null) {
                    Platform.runOnUi(a::platformBack);
                    // Finished by the back key: the platform closes the activity.
                    if (a.isFinishing()) close();
                }
                break;
            case "tilt": {
                final float[] n = toNaturalAxes(f(s, 2), f(s, 3), f(s, 4), Platform.rotation);
                final long t = Platform.clockNanos;
                Platform.runOnUi(() -> Platform.sensors.platformSample(n[0], n[1], n[2], t));
                break;
            }
            case "background":
                if (a != null) Platform.runOnUi(() -> {
                    a.platformPause();
                    a.platformStop();
                });
                break;
            case "foreground":
                if (a != null) Platform.runOnUi(() -> {
                    a.platformStart();
                    a.platformResume();
                });
                break;
            case "finish":
                if (a != null) {
                    Platform.runOnUi(a::finish);
                    close();
                }
                break;
            case "relaunch":
                if (activity != null) problems.add("relaunch at frame " + frame + " with an activity running");
                else launch();
                break;
            case "config":
                if (Platform.handlesChange(s[2])) {
                    Platform.request("config " + s[2] + " handled by the activity");
                } else {
                    Platform.request("config " + s[2] + " recreates the activity");
                    close();
                    launch();
                }
                break;
            case "resize":
                width = Integer.parseInt(s[2]);
                height = Integer.parseInt(s[3]);
                Platform.screenWidth = width;
                Platform.screenHeight = height;
                if (a != null) Platform.runOnUi(() -> a.platformResize(width, height));
                break;
            case "exit-dialog": {
                Platform.runOnUi(() -> {
                    if (Platform.dialogs.isEmpty()) {
                        problems.add("no dialog to answer at frame " + frame);
                        return;
                    }
                    AlertDialog d = Platform.dialogs.get(Platform.dialogs.size() - 1);
                    d.platformPress(s[2].equals("yes") ? AlertDialog.BUTTON_POSITIVE : AlertDialog.BUTTON_NEGATIVE);
                });
                if (a != null && a.isFinishing()) close();
                break;
            }
            case "animator-scale":
                // The person changes the device's animator duration scale (0: animations off).
                Settings.Global.putFloat(null, Settings.Global.ANIMATOR_DURATION_SCALE, f(s, 2));
                break;
            case "watch-tilt": {
                GLSurfaceView v = view();
                if (v != null) v.platformRunAndWait(PlayDriver::watchTilt);
                break;
            }
            case "screenshot":
                shots.add(s[2]);
                break;
            case "end":
                break;
            default:
                problems.add("unknown plan command: " + s[1]);
        }
    }

    /** What the app asked of the platform, one a line. */
    public static String requests() {
        synchronized (Platform.class) {
            return String.join("\n", Platform.requests);
        }
    }

    public static int activitiesMade() {
        return activitiesMade;
    }

    /** Sensor listeners registered now. */
    public static int sensorListeners() {
        return Platform.sensors == null ? -1 : Platform.sensors.platformListeners();
    }
}
