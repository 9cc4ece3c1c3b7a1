// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.provider;

import android.content.ContentResolver;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/** The device's system settings: floats by name, as the person (the test) sets them. */
public final class Settings {
    private Settings() {}

    public static final class Global {
        private Global() {}

        public static final String ANIMATOR_DURATION_SCALE = "animator_duration_scale";
        private static final Map<String, Float> values = new ConcurrentHashMap<>();

        public static float getFloat(ContentResolver cr, String name, float def) {
            Float v = values.get(name);
            return v == null ? def : v;
        }

        public static boolean putFloat(ContentResolver cr, String name, float value) {
            values.put(name, value);
            return true;
        }
    }
}
