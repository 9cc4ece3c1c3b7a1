// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;
public abstract class Window {
    public Window() { throw new RuntimeException("Stub!"); }
    public static final int FEATURE_NO_TITLE = 1;
    public void setFlags(int flags, int mask) { throw new RuntimeException("Stub!"); }
    public void addFlags(int flags) { throw new RuntimeException("Stub!"); }
}
