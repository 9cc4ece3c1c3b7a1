// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android;
public final class R {
    public R() { throw new RuntimeException("Stub!"); }
    public static final class drawable {
        public drawable() { throw new RuntimeException("Stub!"); }
        public static final int ic_dialog_alert = 17301543;
    }
}
