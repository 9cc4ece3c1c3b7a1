package com.toothclinic.test;

import com.toothclinic.game.GameLib;
import com.toothclinic.game.GameRenderer;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;

/**
 * Stands in for the phone's activity and GL surface view in the play-through tests: the app's
 * own renderer on a GL thread of its own (with a context from the test's native helper), input
 * sent from the calling thread as the phone's UI thread sends it, pause and resume queued to
 * the GL thread as the activity does, and a virtual 60 Hz clock: frame k at k / 60 s.
 *
 * A plan is one command a line, "FRAME COMMAND ARGS", in frame order: down/move/up X Y (surface
 * pixels), key CODE (an Android key code, pressed and released), tilt X Y Z (m/s^2), background,
 * foreground, screenshot FILE (after the frame), lose-context (the context goes while in the
 * background and a new one comes with the foreground, as when the surface view cannot keep it),
 * replace-context (a new context at once), stray-frame (a frame asked for while in the
 * background, which must not run), end.
 */
public final class PlayDriver {
    private PlayDriver() {}

    // The test binary's helpers (registered by it).
    static native boolean makeContext(int width, int height);
    static native void releaseContext();
    static native boolean screenshot(String path);
    static native void setClock(double seconds);
    static native void seed(int seed);
    static native boolean startScene(String name);
    /** From now on the test keeps every accelerometer sample the game's listeners get (GL thread). */
    static native void watchTilt();

    /** The phone's GL thread: runs queued work in order, as the surface view's thread does. */
    private static final class GLThread extends Thread {
        private final LinkedBlockingQueue<Runnable> work = new LinkedBlockingQueue<>();
        private volatile boolean done;

        GLThread() {
            super("GLThread");
        }

        void queueEvent(Runnable r) {
            work.add(r);
        }

        /** Runs r on the GL thread and waits for it. */
        void runAndWait(Runnable r) throws InterruptedException {
            CountDownLatch latch = new CountDownLatch(1);
            work.add(() -> {
                try {
                    r.run();
                } finally {
                    latch.countDown();
                }
            });
            latch.await();
        }

        void finish() throws InterruptedException {
            runAndWait(() -> done = true);
            join();
        }

        @Override
        public void run() {
            while (!done) {
                try {
                    work.take().run();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    private static final class Step {
        final int frame;
        final String[] words;

        Step(String line) {
            String[] w = line.trim().split("\\s+");
            frame = Integer.parseInt(w[0]);
            words = w;
        }

        float f(int i) {
            return Float.parseFloat(words[i]);
        }
    }

    private static volatile long clockNanos;
    private static final List<String> problems = new ArrayList<>();

    private static void check(boolean ok, String problem) {
        if (!ok) problems.add(problem);
    }

    /** Runs the plan; returns "" or what went wrong. */
    public static String run(String plan, String outDir, String assetDir, int width, int height, int seedValue,
            String start) throws InterruptedException {
        problems.clear();
        List<Step> steps = new ArrayList<>();
        for (String line : plan.split("\n")) {
            if (!line.trim().isEmpty()) steps.add(new Step(line));
        }
        // As the activity's onCreate does, on the "UI" thread.
        GameLib.nativeInit(outDir + "/data", assetDir);
        seed(seedValue);
        final GameRenderer renderer = new GameRenderer(() -> clockNanos, null);
        final GLThread gl = new GLThread();
        gl.start();
        gl.runAndWait(() -> {
            check(makeContext(width, height), "no GL context");
            renderer.onSurfaceCreated(null, null);
            renderer.onSurfaceChanged(null, width, height);
            if (!start.isEmpty()) check(startScene(start), "no scene " + start);
        });

        boolean paused = false;
        boolean contextGone = false;
        int next = 0;
        int last = steps.isEmpty() ? 0 : steps.get(steps.size() - 1).frame;
        for (int k = 0; k <= last; k++) {
            final int frame = k;
            setClock(k / 60.0);
            clockNanos = k * 1_000_000_000L / 60;
            List<String> shots = new ArrayList<>();
            boolean stray = false;
            for (; next < steps.size() && steps.get(next).frame == k; next++) {
                Step s = steps.get(next);
                switch (s.words[1]) {
                    case "down":
                        GameLib.nativeTouch(GameLib.TOUCH_BEGAN, 0, s.f(2), s.f(3));
                        break;
                    case "move":
                        GameLib.nativeTouch(GameLib.TOUCH_MOVED, 0, s.f(2), s.f(3));
                        break;
                    case "up":
                        GameLib.nativeTouch(GameLib.TOUCH_ENDED, 0, s.f(2), s.f(3));
                        break;
                    case "key":
                        GameLib.nativeKey(Integer.parseInt(s.words[2]), true);
                        GameLib.nativeKey(Integer.parseInt(s.words[2]), false);
                        break;
                    case "tilt":
                        GameLib.nativeAccelerometer(s.f(2), s.f(3), s.f(4), clockNanos);
                        break;
                    case "background":
                        gl.queueEvent(GameLib::nativePause);
                        paused = true;
                        break;
                    case "lose-context":
                        gl.runAndWait(PlayDriver::releaseContext);
                        contextGone = true;
                        break;
                    case "foreground": {
                        gl.queueEvent(GameLib::nativeResume);
                        if (contextGone) {
                            // The surface view makes a new context when it resumes.
                            gl.queueEvent(() -> {
                                check(makeContext(width, height), "no new GL context at frame " + frame);
                                renderer.onSurfaceCreated(null, null);
                                renderer.onSurfaceChanged(null, width, height);
                            });
                            contextGone = false;
                        }
                        paused = false;
                        break;
                    }
                    case "replace-context":
                        gl.queueEvent(() -> {
                            releaseContext();
                            check(makeContext(width, height), "no new GL context at frame " + frame);
                            renderer.onSurfaceCreated(null, null);
                            renderer.onSurfaceChanged(null, width, height);
                        });
                        break;
                    case "stray-frame":
                        stray = true;
                        break;
                    case "screenshot":
                        shots.add(s.words[2]);
                        break;
                    case "end":
                        break;
                    default:
                        problems.add("unknown plan command: " + s.words[1]);
                }
            }
            if (!paused || stray) gl.queueEvent(() -> renderer.onDrawFrame(null));
            for (String shot : shots) {
                gl.queueEvent(() -> check(screenshot(outDir + "/" + shot), "screenshot " + shot + " failed"));
            }
            gl.runAndWait(() -> {});
        }
        gl.finish();
        return String.join("; ", problems);
    }
}
