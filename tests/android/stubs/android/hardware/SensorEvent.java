// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.hardware;
public class SensorEvent {
    SensorEvent() { throw new RuntimeException("Stub!"); }
    public final float[] values = null;
    public Sensor sensor;
    public int accuracy;
    public long timestamp;
}
