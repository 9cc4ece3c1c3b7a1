package android.content;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import java.io.File;

public abstract class Context {
    public static final String SENSOR_SERVICE = "sensor";

    public Context() {}

    public abstract AssetManager getAssets();

    public abstract PackageManager getPackageManager();

    public abstract ContentResolver getContentResolver();

    public abstract Context getApplicationContext();

    public abstract String getPackageName();

    public abstract File getFilesDir();

    public abstract File getCacheDir();

    public abstract void startActivity(Intent intent);

    public abstract Object getSystemService(String name);

    public abstract int checkSelfPermission(String permission);
}
