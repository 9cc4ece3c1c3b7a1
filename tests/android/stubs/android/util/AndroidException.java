// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.util;
public class AndroidException extends Exception {
    public AndroidException() { throw new RuntimeException("Stub!"); }
}
