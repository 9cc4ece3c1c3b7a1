// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package com.toothclinic.test;

/**
 * Loads the game's native library through the application class loader, as the phone app
 * does, so that its exported callbacks bind to the host activity class. The native test code
 * calls this right after starting the JVM: a library loaded from native code with no Java
 * caller would belong to the boot loader instead.
 */
public final class NativeLibrary {
    private NativeLibrary() {}

    public static void load() { System.loadLibrary("toothclinic"); }
}
