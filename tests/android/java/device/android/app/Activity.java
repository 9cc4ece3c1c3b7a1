package android.app;

import android.content.ContextWrapper;
import android.content.Intent;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.view.Display;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.Gravity;
import android.view.View;
import android.view.ViewGroup;
import android.widget.FrameLayout;
import android.view.Window;
import android.view.WindowManager;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import com.toothclinic.standin.Platform;
import java.util.ArrayList;
import java.util.List;

/**
 * An activity as the platform runs it, driven by the test through the platform* methods, each
 * on the UI thread: the lifecycle in the platform's order (create, start, resume; pause, stop,
 * destroy), the window's surface made after the first resume and taken away at stop, touches to
 * the content view, the back key as the platform routes it (the back callback from API 33 when
 * the manifest opts in, key events below; with nothing to take it the activity finishes).
 */
public class Activity extends ContextWrapper {
    private final Window window = new Window() {};
    private final Display display = new Display();
    private final WindowManager windowManager = () -> display;
    private final List<OnBackInvokedCallback> backCallbacks = new ArrayList<>();
    private final OnBackInvokedDispatcher backDispatcher = new OnBackInvokedDispatcher() {
        @Override
        public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
            backCallbacks.add(callback);
            Platform.request("register back callback");
        }

        @Override
        public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
            backCallbacks.remove(callback);
            Platform.request("unregister back callback");
        }
    };
    private View content;
    private boolean finishing;
    private boolean hasSurface;
    private boolean centred;

    public Activity() {
        super(null);
    }

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onResume() {}

    protected void onPause() {}

    protected void onDestroy() {}

    public void onWindowFocusChanged(boolean hasFocus) {}

    public boolean onKeyDown(int keyCode, KeyEvent event) {
        return keyCode == KeyEvent.KEYCODE_BACK;  // tracked until the up
    }

    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return false;
        onBackPressed();
        return true;
    }

    /** Without anything of the app's to take the back key, the platform closes the activity. */
    public void onBackPressed() {
        Platform.request("back closes the activity");
        finish();
    }

    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] grantResults) {}

    public final void requestPermissions(String[] permissions, int requestCode) {
        Platform.request("requestPermissions");
    }

    public Window getWindow() { return window; }

    public WindowManager getWindowManager() { return windowManager; }

    public final boolean requestWindowFeature(int featureId) { return true; }

    public void setContentView(View view) { content = view; }

    public void setContentView(View view, ViewGroup.LayoutParams params) {
        content = view;
        centred = params instanceof FrameLayout.LayoutParams && ((FrameLayout.LayoutParams) params).gravity == Gravity.CENTER;
    }

    public final void runOnUiThread(Runnable action) {
        if (Platform.onUiThread()) action.run();
        else Platform.post(action);
    }

    public boolean isFinishing() { return finishing; }

    public void finish() {
        finishing = true;
        Platform.request("finish");
    }

    public Object getSystemService(String name) { return super.getSystemService(name); }

    public void startActivity(Intent intent) { Platform.request("startActivity"); }

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() { return backDispatcher; }

    // --- the platform's side (the test's driver, on the UI thread) -----------------------------

    private GLSurfaceView glView() {
        return content instanceof GLSurfaceView ? (GLSurfaceView) content : null;
    }

    public final void platformCreate() { onCreate(null); }

    public final void platformStart() {}

    /** onResume, then the window shows and its surface is made (first time or after a stop). */
    public final void platformResume() {
        onResume();
        onWindowFocusChanged(true);
        if (!hasSurface && glView() != null) {
            hasSurface = true;
            final int[] size = measure(Platform.screenWidth, Platform.screenHeight);
            glView().platformSurfaceCreated(size[0], size[1]);
        }
    }

    public final void platformPause() {
        onWindowFocusChanged(false);
        onPause();
    }

    /** Stopped: the window is hidden and its surface destroyed. */
    public final void platformStop() {
        if (hasSurface && glView() != null) {
            hasSurface = false;
            glView().platformSurfaceDestroyed();
        }
    }

    /** Destroyed: the view leaves the window and its GL thread ends. */
    public final void platformDestroy() {
        onDestroy();
        if (glView() != null) glView().platformDetached();
    }

    /** The screen's size changed (a rotation, a window resized) without a new activity. */
    public final void platformResize(int width, int height) {
        if (hasSurface && glView() != null) {
            final int[] size = measure(width, height);
            glView().platformSurfaceChanged(size[0], size[1]);
        }
    }

    /** The content view's size in a w x h window; one narrower than the window must be centred. */
    private int[] measure(int w, int h) {
        final int[] size = content.platformMeasure(w, h);
        if (size[0] < w && !centred) Platform.problem("a view narrower than the window is not centred");
        return size;
    }

    public final boolean platformTouch(MotionEvent event) {
        return content != null && content.onTouchEvent(event);
    }

    /** The back key or gesture, routed as the platform of this API level routes it. */
    public final void platformBack() {
        if (Build.VERSION.SDK_INT >= 33 && Platform.backCallbackEnabled()) {
            if (!backCallbacks.isEmpty()) {
                backCallbacks.get(backCallbacks.size() - 1).onBackInvoked();
            } else {
                onBackPressed();
            }
            return;
        }
        final boolean down = onKeyDown(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_DOWN, KeyEvent.KEYCODE_BACK));
        final boolean up = onKeyUp(KeyEvent.KEYCODE_BACK, new KeyEvent(KeyEvent.ACTION_UP, KeyEvent.KEYCODE_BACK));
        if (!down && !up) onBackPressed();
    }

    public final View platformContent() { return content; }
}
