// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.content.pm;
import android.util.AndroidException;
public abstract class PackageManager {
    public PackageManager() { throw new RuntimeException("Stub!"); }
    public static final int GET_META_DATA = 128;
    public static final int PERMISSION_GRANTED = 0;
    public abstract ApplicationInfo getApplicationInfo(String packageName, int flags) throws PackageManager.NameNotFoundException;
    public static class NameNotFoundException extends AndroidException {
        public NameNotFoundException() { throw new RuntimeException("Stub!"); }
    }
}
