// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
package android.hardware;
public abstract class SensorManager {
    public SensorManager() { throw new RuntimeException("Stub!"); }
    public static final int SENSOR_DELAY_GAME = 1;
    public static final float GRAVITY_EARTH = 9.80665F;
    public Sensor getDefaultSensor(int type) { throw new RuntimeException("Stub!"); }
    public boolean registerListener(SensorEventListener listener, Sensor sensor, int samplingPeriodUs) { throw new RuntimeException("Stub!"); }
    public void unregisterListener(SensorEventListener listener) { throw new RuntimeException("Stub!"); }
}
