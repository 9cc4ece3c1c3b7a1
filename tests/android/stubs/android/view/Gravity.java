// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.view;
public class Gravity {
    public Gravity() { throw new RuntimeException("Stub!"); }
    public static final int CENTER = 17;
}
