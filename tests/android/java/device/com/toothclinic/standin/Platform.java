package com.toothclinic.standin;

import android.app.AlertDialog;
import android.hardware.SensorManager;
import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;

/**
 * What the stand-in Android classes share, as the platform would: the UI thread (the main
 * looper, where lifecycle callbacks, input, sensor samples and runOnUiThread work run), the
 * device (API level, rotation, sensors), the app's folders, the EGL contexts the GL threads make
 * (through the test's native helpers) and what the platform was asked to do. Test code only:
 * the app is compiled against the platform's signatures (tests/android/stubs), which have none
 * of this.
 */
public final class Platform {
    private Platform() {}

    /** Makes and ends an OpenGL ES 2 context on the calling (GL) thread. */
    public interface Egl {
        boolean make(int width, int height);

        void release();
    }

    public static volatile File filesDir;
    public static volatile File cacheDir;
    public static volatile long clockNanos;
    public static volatile int rotation;
    /** The window the activity fills, in pixels. */
    public static volatile int screenWidth, screenHeight;
    public static volatile SensorManager sensors;
    public static volatile Egl egl;
    /** The manifest's activity attributes the platform acts on (configChanges, back callback). */
    public static volatile String manifest = "";

    /** What the app asked of the platform, in order ("finish", "dialog ...", "register ...", ...). */
    public static final List<String> requests = new ArrayList<>();
    /** Dialogs shown and not yet dismissed, oldest first. */
    public static final List<AlertDialog> dialogs = new ArrayList<>();
    /** Problems seen on the platform's own threads (an exception from the app, a stand-in misuse). */
    public static final List<String> problems = new ArrayList<>();

    public static synchronized void request(String what) {
        requests.add(what);
    }

    public static synchronized void problem(String what) {
        problems.add(what);
    }

    // --- the UI thread -----------------------------------------------------------------------

    private static final LinkedBlockingQueue<Runnable> uiWork = new LinkedBlockingQueue<>();
    private static final Thread ui = new Thread(Platform::loop, "main");

    static {
        ui.setDaemon(true);
        ui.start();
    }

    private static void loop() {
        while (true) {
            Runnable r;
            try {
                r = uiWork.take();
            } catch (InterruptedException e) {
                return;
            }
            try {
                r.run();
            } catch (RuntimeException | Error e) {
                problem("the UI thread threw " + e);
                e.printStackTrace();
            }
        }
    }

    public static boolean onUiThread() {
        return Thread.currentThread() == ui;
    }

    /** Posts r to the UI thread's queue (Handler.post on the main looper). */
    public static void post(Runnable r) {
        uiWork.add(r);
    }

    /** Runs r on the UI thread and waits for it and for everything it posted before it. */
    public static void runOnUi(Runnable r) {
        CountDownLatch done = new CountDownLatch(1);
        post(() -> {
            try {
                r.run();
            } finally {
                done.countDown();
            }
        });
        try {
            done.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Whether the manifest's activity lists this change in configChanges. */
    public static boolean handlesChange(String change) {
        java.util.regex.Matcher m = java.util.regex.Pattern.compile("android:configChanges=\"([^\"]*)\"").matcher(manifest);
        if (!m.find()) return false;
        for (String c : m.group(1).split("\\|")) {
            if (c.trim().equals(change)) return true;
        }
        return false;
    }

    /** Whether the manifest opts into the back callback (predictive back). */
    public static boolean backCallbackEnabled() {
        return manifest.contains("android:enableOnBackInvokedCallback=\"true\"");
    }
}
