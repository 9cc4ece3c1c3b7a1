// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;
public final class Display {
    Display() { throw new RuntimeException("Stub!"); }
    public int getRotation() { throw new RuntimeException("Stub!"); }
}
