// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.game;

import android.Manifest;
import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.content.Intent;
import android.content.pm.ApplicationInfo;
import android.content.pm.PackageManager;
import android.hardware.SensorManager;
import android.media.MediaScannerConnection;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Environment;
import android.util.Log;
import android.provider.MediaStore;
import android.provider.Settings;
import android.view.Gravity;
import android.view.KeyEvent;
import android.view.View;
import android.view.ViewGroup;
import android.view.Window;
import android.view.WindowManager;
import android.widget.FrameLayout;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Date;

/**
 * The host activity: a full-screen portrait GL surface for the native game, its touches, back
 * key and accelerometer, pause and resume, and the five services the game asks for by name. The
 * services are called by the native library on the game's GL thread; each returns at once and
 * does its work on the UI thread. There is no ad library: no ad is ever shown.
 *
 * The game lives as long as the process, an activity only as long as the platform keeps it: a
 * new one (after the exit dialog's finish() and a relaunch, or a configuration change the
 * manifest does not take itself) gets the game where the old one left it. So every resume is
 * sent to the native side, which ignores one while the game is not paused.
 *
 * The back key: from Android 13 (API 33) through the platform's back callback (predictive back;
 * from target SDK 36 the key no longer reaches onKeyDown there), below as key events.
 */
public final class HostActivity extends Activity implements GameRenderer.AccelerometerListener {
    static {
        System.loadLibrary("toothclinic");
    }

    /** The manifest entry holding the address of the maker's other apps (empty: none). */
    private static final String MORE_APPS_KEY = "com.toothclinic.game.MORE_APPS_URL";
    private static final String HANDED_OVER = "Image_Save.png";
    private static final int SAVE_PERMISSION_REQUEST = 1;
    private static final String TAG = "ToothClinic";
    /** The first API level with the platform's back callback. */
    private static final int BACK_CALLBACK_API = 33;

    /** The activity in front, for the services the native library calls from its thread. */
    private static volatile HostActivity current;
    /**
     * The reduce-motion state last told to the game, which lives as long as the process (the
     * game starts lively: only a change is told).
     */
    private static boolean toldReduceMotion;

    private GameSurfaceView view;
    private TiltForwarder tilt;
    private boolean tiltWanted;
    private boolean resumed;
    private Object backCallback;  // an OnBackInvokedCallback from API 33 on

    private interface Task {
        void run(HostActivity activity);
    }

    private static void onUiThread(final Task task) {
        final HostActivity a = current;
        if (a == null) return;
        a.runOnUiThread(() -> {
            if (!a.isFinishing()) task.run(a);
        });
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().setFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN, WindowManager.LayoutParams.FLAG_FULLSCREEN);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        GameLib.nativeUseAssets(getAssets());
        GameLib.nativeInit(getFilesDir().getAbsolutePath(), null);
        tilt = new TiltForwarder((SensorManager) getSystemService(Context.SENSOR_SERVICE),
                getWindowManager().getDefaultDisplay());
        // Before the first scene: without a sensor the tilting rooms offer a puller to drag.
        GameLib.nativeSetHasAccelerometer(tilt.available());
        view = new GameSurfaceView(this, new GameRenderer(FrameClock.SYSTEM, this));
        // Centred: on a landscape screen the view is narrower than the window (GameSurfaceView).
        setContentView(view, new FrameLayout.LayoutParams(ViewGroup.LayoutParams.MATCH_PARENT,
                ViewGroup.LayoutParams.MATCH_PARENT, Gravity.CENTER));
        if (Build.VERSION.SDK_INT >= BACK_CALLBACK_API) registerBack();
        current = this;
    }

    private void registerBack() {
        OnBackInvokedCallback callback = () -> {
            GameLib.nativeKey(KeyEvent.KEYCODE_BACK, true);
            GameLib.nativeKey(KeyEvent.KEYCODE_BACK, false);
        };
        getOnBackInvokedDispatcher().registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT, callback);
        backCallback = callback;
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) {
            view.setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                    | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
        }
    }

    @Override
    protected void onPause() {
        super.onPause();
        resumed = false;
        tilt.stop();
        // Queued before the view pauses, so it runs on the GL thread while the context is there.
        view.queueEvent(GameLib::nativePause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        current = this;
        resumed = true;
        view.onResume();
        // Always: this activity may be new while the game was paused by the one before it.
        view.queueEvent(GameLib::nativeResume);
        if (tiltWanted) tilt.start();
        // Before the first frame, and again at each return: the setting may have changed while
        // the app was away.
        tellReduceMotion();
    }

    /**
     * The device's "remove animations" (the developer options' animator duration scale, which
     * the accessibility setting turns to 0): the game's calmer effects follow it, as they
     * follow prefers-reduced-motion in a browser.
     */
    private void tellReduceMotion() {
        final boolean reduce = Settings.Global.getFloat(getContentResolver(), Settings.Global.ANIMATOR_DURATION_SCALE, 1.0f) == 0.0f;
        if (reduce == toldReduceMotion) return;
        toldReduceMotion = reduce;
        GameLib.nativeSetReduceMotion(reduce);
    }

    @Override
    protected void onDestroy() {
        // (The API level checked again, as where the callback was registered: the platform's
        // lint reads the guard, not the field.)
        if (Build.VERSION.SDK_INT >= BACK_CALLBACK_API && backCallback != null) {
            getOnBackInvokedDispatcher().unregisterOnBackInvokedCallback((OnBackInvokedCallback) backCallback);
            backCallback = null;
        }
        tilt.stop();
        if (current == this) current = null;
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        // From API 33 the back key is the back callback's (registerBack).
        if (keyCode != KeyEvent.KEYCODE_BACK || backCallback != null) return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0) GameLib.nativeKey(keyCode, true);
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK || backCallback != null) return super.onKeyUp(keyCode, event);
        GameLib.nativeKey(keyCode, false);
        return true;
    }

    /** On the GL thread: the game switched the accelerometer on or off. */
    @Override
    public void onAccelerometerWanted(final boolean wanted) {
        runOnUiThread(() -> {
            tiltWanted = wanted;
            if (wanted && resumed) tilt.start();
            else tilt.stop();
        });
    }

    // --- the services the game asks for ------------------------------------------------------

    /** No ad library: nothing is shown. */
    public static void showFullAd() {}

    /** The platform's dialog, with pictograms for its two answers: the game has no text. */
    public static void showExitDialog() {
        onUiThread(a -> new AlertDialog.Builder(a)
                .setIcon(android.R.drawable.ic_dialog_alert)
                .setTitle("\u2716 ?")
                .setPositiveButton("\u2714", (dialog, which) -> a.finish())
                .setNegativeButton("\u2716", null)
                .show());
    }

    /** The configured page of other apps; the game's parent gate has been passed. */
    public static void moreApps() {
        onUiThread(HostActivity::openMoreApps);
    }

    /** "Image_Save.png" copied into Pictures/Tooth Clinic under a new name. */
    public static void SaveImageToAlbum() {
        onUiThread(HostActivity::saveToAlbumWithPermission);
    }

    /** "Image_Save.png" offered to the platform's share sheet. */
    public static void ShowShareDailog() {
        onUiThread(HostActivity::share);
    }

    /** Called by the ad network when a banner loaded; implemented by the native library. */
    public static native void BannerAdLoaded(String loaded);

    // --- more apps -------------------------------------------------------------------------------

    private String moreAppsAddress() {
        try {
            ApplicationInfo info =
                    getPackageManager().getApplicationInfo(getPackageName(), PackageManager.GET_META_DATA);
            String url = info.metaData == null ? null : info.metaData.getString(MORE_APPS_KEY);
            // Only a web page: a configured address can never start anything else.
            if (url != null && (url.startsWith("https://") || url.startsWith("http://"))) return url;
        } catch (PackageManager.NameNotFoundException e) {
            return null;
        }
        return null;
    }

    // The game asks only after a grown-up passed its own parent gate (the same on every platform).
    private void openMoreApps() {
        final String url = moreAppsAddress();
        if (url == null) return;
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException e) {
            // No browser: nothing to open.
        }
    }

    // --- saving and sharing --------------------------------------------------------------------

    private File handedOver() {
        return new File(getFilesDir(), HANDED_OVER);
    }

    private static void copy(InputStream in, OutputStream out) throws IOException {
        byte[] buf = new byte[64 * 1024];
        for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
    }

    private void saveToAlbumWithPermission() {
        // Until Android 10 the shared Pictures folder needs the storage permission.
        if (Build.VERSION.SDK_INT >= 23 && Build.VERSION.SDK_INT < 29
                && checkSelfPermission(Manifest.permission.WRITE_EXTERNAL_STORAGE)
                        != PackageManager.PERMISSION_GRANTED) {
            requestPermissions(new String[] {Manifest.permission.WRITE_EXTERNAL_STORAGE}, SAVE_PERMISSION_REQUEST);
            return;
        }
        saveToAlbum();
    }

    @Override
    public void onRequestPermissionsResult(int requestCode, String[] permissions, int[] grantResults) {
        if (requestCode == SAVE_PERMISSION_REQUEST && grantResults.length > 0
                && grantResults[0] == PackageManager.PERMISSION_GRANTED) {
            saveToAlbum();
        }
    }

    private void saveToAlbum() {
        final File source = handedOver();
        final String name = PictureNames.forMoment(new Date());
        final Context app = getApplicationContext();
        new Thread(() -> {
            try {
                if (Build.VERSION.SDK_INT >= 29) saveThroughMediaStore(app, source, name);
                else saveIntoPicturesFolder(app, source, name);
            } catch (IOException | RuntimeException e) {
                // Nothing a child could read: the picture is not saved and the log says why.
                Log.w(TAG, "the picture was not saved", e);
            }
        }, "save-picture").start();
    }

    private static void saveThroughMediaStore(Context app, File source, String name) throws IOException {
        ContentResolver resolver = app.getContentResolver();
        ContentValues values = new ContentValues();
        values.put(MediaStore.MediaColumns.DISPLAY_NAME, name);
        values.put(MediaStore.MediaColumns.MIME_TYPE, "image/png");
        values.put(MediaStore.MediaColumns.RELATIVE_PATH, Environment.DIRECTORY_PICTURES + "/Tooth Clinic");
        values.put(MediaStore.MediaColumns.IS_PENDING, 1);
        // The media store gives a taken name a number of its own: nothing is overwritten.
        Uri uri = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (uri == null) throw new IOException("no place in the media store");
        try (InputStream in = new FileInputStream(source); OutputStream out = resolver.openOutputStream(uri)) {
            if (out == null) throw new IOException("cannot write the picture");
            copy(in, out);
        } catch (IOException e) {
            resolver.delete(uri, null, null);
            throw e;
        }
        values.clear();
        values.put(MediaStore.MediaColumns.IS_PENDING, 0);
        resolver.update(uri, values, null, null);
    }

    private static void saveIntoPicturesFolder(Context app, File source, String name) throws IOException {
        File dir = new File(Environment.getExternalStoragePublicDirectory(Environment.DIRECTORY_PICTURES), "Tooth Clinic");
        if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot make " + dir);
        File target = PictureNames.unused(dir, name);
        writeThenRename(source, target);
        MediaScannerConnection.scanFile(app, new String[] {target.getPath()}, new String[] {"image/png"}, null);
    }

    /**
     * source copied to target through a temporary file beside it, renamed into place once
     * complete: the album never shows half a picture. On failure the temporary file is deleted
     * and the error thrown.
     */
    static void writeThenRename(File source, File target) throws IOException {
        File part = new File(target.getParentFile(), "." + target.getName() + ".part");
        boolean done = false;
        try {
            try (InputStream in = new FileInputStream(source); FileOutputStream out = new FileOutputStream(part)) {
                copy(in, out);
                out.getFD().sync();
            }
            if (!part.renameTo(target)) throw new IOException("cannot rename " + part + " to " + target);
            done = true;
        } finally {
            if (!done && part.exists() && !part.delete()) Log.w(TAG, "cannot delete " + part);
        }
    }

    private void share() {
        File copy = ShareProvider.sharedFile(getCacheDir());
        File dir = copy.getParentFile();
        if (dir != null && !dir.isDirectory() && !dir.mkdirs()) return;
        try (InputStream in = new FileInputStream(handedOver()); OutputStream out = new FileOutputStream(copy)) {
            copy(in, out);
        } catch (IOException e) {
            return;
        }
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, ShareProvider.sharedUri());
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        try {
            startActivity(Intent.createChooser(send, null));
        } catch (ActivityNotFoundException e) {
            // Nothing to share with.
        }
    }
}
