package com.toothclinic.game;

import android.hardware.Sensor;
import android.hardware.SensorEvent;
import android.hardware.SensorEventListener;
import android.hardware.SensorManager;
import android.view.Display;
import android.view.Surface;

/**
 * Accelerometer samples for the game, registered only while the game wants them. The sensor
 * reports on the device's natural axes; the game takes the axes of the screen as the player
 * holds it (x to the right, y to the top), so a device whose natural orientation is not the
 * game's portrait (many tablets) has its axes turned by the display's rotation. Units stay
 * m/s^2: the native library turns them into g.
 */
final class TiltForwarder implements SensorEventListener {
    private final SensorManager sensors;
    private final Sensor accelerometer;
    private final Display display;
    private boolean running;

    TiltForwarder(SensorManager sensors, Display display) {
        this.sensors = sensors;
        this.accelerometer = sensors == null ? null : sensors.getDefaultSensor(Sensor.TYPE_ACCELEROMETER);
        this.display = display;
    }

    /** Whether the device has an accelerometer at all. */
    boolean available() {
        return accelerometer != null;
    }

    void start() {
        if (running || accelerometer == null) return;
        running = sensors.registerListener(this, accelerometer, SensorManager.SENSOR_DELAY_GAME);
    }

    void stop() {
        if (!running) return;
        sensors.unregisterListener(this);
        running = false;
    }

    @Override
    public void onSensorChanged(SensorEvent event) {
        float[] v = toScreenAxes(event.values, display == null ? Surface.ROTATION_0 : display.getRotation());
        GameLib.nativeAccelerometer(v[0], v[1], v[2], event.timestamp);
    }

    @Override
    public void onAccuracyChanged(Sensor sensor, int accuracy) {}

    /** A sample on the device's natural axes turned onto the screen's for a display rotation. */
    static float[] toScreenAxes(float[] natural, int rotation) {
        final float x = natural[0], y = natural[1], z = natural[2];
        switch (rotation) {
            case Surface.ROTATION_90:
                return new float[] {-y, x, z};
            case Surface.ROTATION_180:
                return new float[] {-x, -y, z};
            case Surface.ROTATION_270:
                return new float[] {y, -x, z};
            default:
                return new float[] {x, y, z};
        }
    }
}
