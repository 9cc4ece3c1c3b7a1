// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.provider;
import android.content.ContentResolver;
public final class Settings {
    public Settings() { throw new RuntimeException("Stub!"); }
    public static final class Global {
        public Global() { throw new RuntimeException("Stub!"); }
        public static final String ANIMATOR_DURATION_SCALE = "animator_duration_scale";
        public static float getFloat(ContentResolver cr, String name, float def) { throw new RuntimeException("Stub!"); }
        public static boolean putFloat(ContentResolver cr, String name, float value) { throw new RuntimeException("Stub!"); }
    }
}
