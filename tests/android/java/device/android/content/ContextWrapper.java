// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import com.toothclinic.standin.Platform;
import java.io.File;

/** A context over the stand-in device: its folders, sensors, settings and an empty set of assets. */
public class ContextWrapper extends Context {
    private static final AssetManager ASSETS = new AssetManager();
    private static final ContentResolver RESOLVER = new ContentResolver(null) {};

    public ContextWrapper(Context base) {}

    public AssetManager getAssets() { return ASSETS; }

    public PackageManager getPackageManager() { throw new UnsupportedOperationException("no package manager here"); }

    public ContentResolver getContentResolver() { return RESOLVER; }

    public Context getApplicationContext() { return this; }

    public String getPackageName() { return "com.toothclinic.game"; }

    public File getFilesDir() { return Platform.filesDir; }

    public File getCacheDir() { return Platform.cacheDir; }

    public void startActivity(Intent intent) { Platform.request("startActivity"); }

    public Object getSystemService(String name) { return SENSOR_SERVICE.equals(name) ? Platform.sensors : null; }

    public int checkSelfPermission(String permission) { return 0; }
}
