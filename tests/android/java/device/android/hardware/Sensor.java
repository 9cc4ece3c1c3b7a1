// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.hardware;

public final class Sensor {
    public static final int TYPE_ACCELEROMETER = 1;

    Sensor() {}
}
