// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;
public class KeyEvent extends InputEvent {
    KeyEvent() { throw new RuntimeException("Stub!"); }
    public static final int KEYCODE_BACK = 4;
    public final int getRepeatCount() { throw new RuntimeException("Stub!"); }
}
