// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package javax.microedition.khronos.egl;
public abstract class EGLConfig {
    public EGLConfig() { throw new RuntimeException("Stub!"); }
}
