package android.content.res;

/** The APK's assets; off the phone the library reads a folder instead (GameLib.nativeInit). */
public final class AssetManager {
    public AssetManager() {}
}
