package android.opengl;

import android.content.Context;
import android.view.SurfaceView;
import com.toothclinic.standin.Platform;
import java.util.ArrayList;
import java.util.List;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * A GL surface view with the platform's GL thread: queued events run first, in order, paused or
 * not; onPause and onResume wait until the thread has paused or resumed; with a surface and not
 * paused it makes a context (onSurfaceCreated, only for a new context), reports the surface's
 * size whenever a surface is new or resized (onSurfaceChanged) and draws a frame at each vsync
 * the platform gives (platformVsync). A context is kept through a pause when asked to be
 * (setPreserveEGLContextOnPause), else let go; it ends with the thread, when the view leaves its
 * window.
 */
public class GLSurfaceView extends SurfaceView {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);

        void onSurfaceChanged(GL10 gl, int width, int height);

        void onDrawFrame(GL10 gl);
    }

    private final Object lock = new Object();
    private final List<Runnable> events = new ArrayList<>();
    private Renderer renderer;
    private Thread thread;
    private int clientVersion;
    private boolean preserve;
    private boolean requestPaused, paused, hasSurface, haveContext, haveSurface, sizeChanged, exit, exited;
    private int width, height, framesWanted;
    private long framesDrawn;
    private int sizesReported;

    public GLSurfaceView(Context context) {
        super(context);
    }

    public void setEGLContextClientVersion(int version) { clientVersion = version; }

    public void setEGLConfigChooser(int redSize, int greenSize, int blueSize, int alphaSize, int depthSize, int stencilSize) {
        if (redSize != 8 || greenSize != 8 || blueSize != 8 || alphaSize != 8 || depthSize != 24 || stencilSize != 8)
            Platform.problem("the stand-in's contexts are RGBA 8888, depth 24, stencil 8 only");
    }

    public void setPreserveEGLContextOnPause(boolean preserveOnPause) { preserve = preserveOnPause; }

    public void setRenderer(Renderer r) {
        if (thread != null) throw new IllegalStateException("setRenderer has already been called for this instance.");
        if (clientVersion != 2) Platform.problem("the game's context is OpenGL ES 2");
        renderer = r;
        thread = new Thread(this::run, "GLThread");
        thread.start();
    }

    public void queueEvent(Runnable r) {
        if (r == null) throw new IllegalArgumentException("r must not be null");
        synchronized (lock) {
            events.add(r);
            lock.notifyAll();
        }
    }

    public void onPause() {
        synchronized (lock) {
            requestPaused = true;
            lock.notifyAll();
            while (!exited && !paused) waitOn();
        }
    }

    public void onResume() {
        synchronized (lock) {
            requestPaused = false;
            lock.notifyAll();
            while (!exited && paused) waitOn();
        }
    }

    private void waitOn() {
        try {
            lock.wait();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private void run() {
        try {
            while (true) {
                Runnable event = null;
                boolean created = false, changed = false, draw = false;
                int w = 0, h = 0;
                synchronized (lock) {
                    while (true) {
                        if (exit) return;
                        if (!events.isEmpty()) {
                            event = events.remove(0);
                            break;
                        }
                        if (paused != requestPaused) {
                            paused = requestPaused;
                            lock.notifyAll();
                        }
                        if (paused && haveContext && !preserve) {
                            Platform.egl.release();
                            haveContext = false;
                            haveSurface = false;
                        }
                        if (!hasSurface && haveSurface) {
                            haveSurface = false;
                            lock.notifyAll();
                        }
                        if (!paused && hasSurface && width > 0 && height > 0) {
                            if (!haveContext) {
                                if (!Platform.egl.make(width, height)) Platform.problem("no GL context");
                                haveContext = true;
                                created = true;
                            }
                            if (!haveSurface) {
                                haveSurface = true;
                                sizeChanged = true;
                            }
                            if (created || sizeChanged) {
                                changed = sizeChanged;
                                sizeChanged = false;
                                w = width;
                                h = height;
                                break;
                            }
                            if (framesWanted > 0) {
                                framesWanted--;
                                draw = true;
                                break;
                            }
                        }
                        lock.wait();
                    }
                }
                if (event != null) {
                    event.run();
                    continue;
                }
                if (created) renderer.onSurfaceCreated(null, null);
                if (changed) {
                    renderer.onSurfaceChanged(null, w, h);
                    synchronized (lock) {
                        sizesReported++;
                        lock.notifyAll();
                    }
                }
                if (draw) {
                    renderer.onDrawFrame(null);
                    synchronized (lock) {
                        framesDrawn++;
                        lock.notifyAll();
                    }
                }
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException | Error e) {
            Platform.problem("the GL thread threw " + e);
            e.printStackTrace();
        } finally {
            synchronized (lock) {
                if (haveContext) Platform.egl.release();
                haveContext = false;
                exited = true;
                lock.notifyAll();
            }
        }
    }

    // --- the platform's side -----------------------------------------------------------------

    /** The window's surface exists, w by h pixels. */
    public final void platformSurfaceCreated(int w, int h) {
        synchronized (lock) {
            hasSurface = true;
            width = w;
            height = h;
            sizeChanged = true;
            lock.notifyAll();
        }
    }

    public final void platformSurfaceChanged(int w, int h) {
        synchronized (lock) {
            width = w;
            height = h;
            sizeChanged = true;
            lock.notifyAll();
        }
    }

    /** The surface goes; returns once the GL thread has let go of it. */
    public final void platformSurfaceDestroyed() {
        synchronized (lock) {
            hasSurface = false;
            lock.notifyAll();
            while (!exited && haveSurface) waitOn();
        }
    }

    /** The view left its window: the GL thread ends (after the events queued before). */
    public final void platformDetached() {
        synchronized (lock) {
            events.add(() -> {
                synchronized (lock) {
                    exit = true;
                }
            });
            lock.notifyAll();
        }
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** One vsync: a frame is drawn if the view can draw now; false (at once) if it cannot. */
    public final boolean platformVsync() {
        synchronized (lock) {
            if (exited || requestPaused || !hasSurface || width <= 0 || height <= 0) return false;
            final long target = framesDrawn + 1;
            framesWanted++;
            lock.notifyAll();
            while (!exited && framesDrawn < target) waitOn();
            return framesDrawn >= target;
        }
    }

    /** Waits until the renderer has been told a surface's size (or the thread ended). */
    public final void platformAwaitSurface() {
        synchronized (lock) {
            while (!exited && sizesReported == 0) waitOn();
        }
    }

    /** Runs r on the GL thread after what is queued, and waits for it. */
    public final void platformRunAndWait(Runnable r) {
        final boolean[] done = {false};
        queueEvent(() -> {
            try {
                r.run();
            } finally {
                synchronized (lock) {
                    done[0] = true;
                    lock.notifyAll();
                }
            }
        });
        synchronized (lock) {
            while (!exited && !done[0]) waitOn();
        }
    }
}
